#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Random.h"
#include "game/common/Enums.h"
#include "game/common/DiceFaceCounts.h"

namespace Kestrune::DataPersistence {

// Everything a match in progress needs to go on after the game was closed or killed, as it stood
// when the last move had been resolved: the settings, every seat with its pieces and bombs, the
// turn and its flags, the clock, the dice counts, the fee, and the state of the three random
// sources the match draws from (dice, bots, animations). Written as versioned JSON; reading checks that the position is one the
// rules can reach and throws Kestrune::Exception saying why when it is not.
struct MatchSnapshot {
    // Version 3 is the rules core's state plus what only the screen needs; 2 listed seat by seat,
    // and 1 had no bots' stream either: it is read with one seeded from its dice.
    static constexpr int Version = 3;
    static constexpr int OldestVersion = 1;
    static constexpr int PiecesPerSeat = 4;
    // Cells a piece can have moved: 0 is the yard, PathLength is home.
    static constexpr int PathLength = 57;

    // A Battle piece carries its bomb hidden, shows it armed for a move, and lays it once.
    enum class BombState { None, Carried, Armed, Laid };

    struct PieceState {
        int Cell = 0;
        BombState Bomb = BombState::None;
        // The cell a laid bomb lies on, on this piece's path.
        int BombCell = 0;
        bool operator==(const PieceState&) const = default;
    };

    struct Seat {
        Enums::PlayerId Id = Enums::PlayerId::One;
        Enums::PlayerColor Color = Enums::PlayerColor::Blue;
        std::optional<Enums::BotLevel> Bot;  // none: a person plays it
        std::array<PieceState, PiecesPerSeat> Pieces{};
        int SkipTurns = 0;
        bool FreeTurnTaken = false;
        bool ForcedSixDue = false;
        // The last piece to move was this seat's and it brought the piece home with a six: the
        // roll that earns is still to come, after the six's own (absent in older snapshots).
        bool HomeRollDue = false;
        // The stored bomb this turn's arming takes was already spent: pressed again after a
        // resume, the arming is free (absent in older snapshots).
        bool BombPaid = false;
        int Score = 0;
        int BombsLeft = 0;
        DiceFaceCounts Dice{};
        // Only the screen's: the die's design, the face its last roll still shows (0: blank) and
        // the number of the avatar's face (-1: none given); absent before version 3.
        std::string DiceDesign;
        int LastFace = 0;
        int Face = -1;
        bool operator==(const Seat&) const = default;
    };

    Enums::GameMode Mode = Enums::GameMode::Classic;
    Enums::GameType Type = Enums::GameType::WithBot;
    Enums::PlayersCount Count = Enums::PlayersCount::Two;
    Enums::PlayerColor Color = Enums::PlayerColor::Blue;
    std::vector<Seat> Seats;
    Enums::PlayerId Turn = Enums::PlayerId::One;
    bool ExtraTurnPending = false;
    bool WaitForBackOff = false;
    double ClockSeconds = 0;
    bool FeePaid = false;
    Engine::RandomSource::State DiceRandom{};
    Engine::RandomSource::State MatchRandom{};
    Engine::RandomSource::State BotsRandom{};
    // The match's move log so far (its text), the server's id for the match, and the entry ad
    // token that paid its fee: what settling it needs (all absent in older snapshots).
    std::string MoveLog;
    std::string ServerMatchId;
    std::string EntryAdToken;

    bool operator==(const MatchSnapshot&) const = default;

    // The current version: the rules core's state, its streams and a screen part.
    static std::string Write(const MatchSnapshot& snapshot);
    // The layout of versions 1 and 2, seat by seat (tests of reading old snapshots write it).
    static std::string WriteSeatsLayout(const MatchSnapshot& snapshot, int version);
    // Throws on text that is not a snapshot of this version or holds an impossible position.
    static MatchSnapshot Read(std::string_view text);
    // Throws when the position is not one the rules can reach.
    static void Validate(const MatchSnapshot& snapshot);

private:
    static MatchSnapshot ReadSeatsLayout(const nlohmann::json& j, int version);
    static MatchSnapshot ReadCoreLayout(const nlohmann::json& j);
};

}  // namespace Kestrune::DataPersistence
