#pragma once
#include <array>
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
    // Online: who has the first turn (the server draws it), and which seats bots play, by seat.
    PlayerId First = PlayerId::One;
    std::array<std::optional<BotLevel>, 4> SeatBots{};

    // Two seats play One and Three; three seats leave Four out.
    static bool SeatPlays(PlayerId seat, int count);
    PlayerColor ColorOf(PlayerId seat) const;
    bool IsBot(PlayerId seat) const;
    BotLevel BotLevelOf(PlayerId seat) const;
    // Against bots the first roll of seat One is a six; online it is not.
    bool ForcesFirstSix() const { return Type == GameType::WithBot; }
    // The manual roll (the player stops the die) is offline only: online the server rolls.
    bool AllowsManualRoll() const { return Type != GameType::Online; }
    // Whether `seat`'s armed bomb is laid from the bombs button once its move is over, rather than
    // by the rules as the moving piece stops: seat One offline. Online no seat has a button of the
    // rules' own (the server plays every step), so every move lays as it stops.
    bool LaysFromButton(PlayerId seat) const;
    // Battle: pieces carry bombs, seats arm and lay them.
    bool HasBombs() const { return Mode == GameMode::Battle; }
    // Pass-and-play Battle: each seat's bombs are a stock of the match's own, not the stored one.
    bool HasMatchBombStock() const { return HasBombs() && Type == GameType::Local; }
    // Against bots the match takes the entry fee and pays rewards by rank.
    bool HasFeeAndRewards() const { return Type == GameType::WithBot; }
    bool operator==(const MatchSettings&) const = default;
};

}  // namespace Kestrune::Rules
