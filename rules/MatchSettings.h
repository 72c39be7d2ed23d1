#pragma once
#include <optional>

#include "rules/Enums.h"

namespace Kestrune::Rules {

// What a match is played with, fixed when it starts.
struct MatchSettings {
    GameMode Mode = GameMode::Classic;
    GameType Type = GameType::WithBot;
    // Seat One's colour; the others follow in colour order.
    PlayerColor Color = PlayerColor::Blue;
    int Count = 2;
    BotLevel Bots = BotLevel::Easy;
    // Seat One played by a bot of this level (against bots only); none: a person.
    std::optional<BotLevel> SeatOneBot;

    // Two seats play One and Three; three seats leave Four out.
    static bool SeatPlays(PlayerId seat, int count);
    PlayerColor ColorOf(PlayerId seat) const;
    bool IsBot(PlayerId seat) const;
    BotLevel BotLevelOf(PlayerId seat) const;
    bool operator==(const MatchSettings&) const = default;
};

}  // namespace Kestrune::Rules
