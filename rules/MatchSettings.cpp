/*
 * Answers per-seat questions from the settings alone: who plays, in which colour, and who decides.
 */
#include "rules/MatchSettings.h"

namespace Kestrune::Rules {

bool MatchSettings::SeatPlays(PlayerId seat, int count) {
    if (count == 2) return seat == PlayerId::One || seat == PlayerId::Three;
    if (count == 3) return seat != PlayerId::Four;
    return true;
}

PlayerColor MatchSettings::ColorOf(PlayerId seat) const {
    // The sum wraps around the four colours: colour 3 with seat value 1 gives 4 % 4 = 0.
    return static_cast<PlayerColor>((static_cast<int>(Color) + static_cast<int>(seat)) % 4);
}

bool MatchSettings::IsBot(PlayerId seat) const {
    // Online looks only at SeatBots, so SeatOneBot and Bots have no effect there.
    if (Type == GameType::Online) return SeatBots[static_cast<size_t>(seat)].has_value();
    if (Type != GameType::WithBot) return false;
    return seat != PlayerId::One || SeatOneBot.has_value();
}

BotLevel MatchSettings::BotLevelOf(PlayerId seat) const {
    if (Type == GameType::Online) return SeatBots[static_cast<size_t>(seat)].value_or(BotLevel::Normal);
    if (seat == PlayerId::One && SeatOneBot) return *SeatOneBot;
    return Bots;
}

bool MatchSettings::LaysFromButton(PlayerId seat) const {
    return Type != GameType::Online && seat == PlayerId::One;
}

}  // namespace Kestrune::Rules
