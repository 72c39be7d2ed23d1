#pragma once
#include <optional>

#include "engine/core/Ref.h"
#include "game/common/Enums.h"
#include "game/match/MatchState.h"

namespace Kestrune {

class Piece;

// The match settings written by the menu, and two notes shared by the match components. The
// settings live for the session and go back to their defaults when a match scene closes; while
// a match runs, the getters answer with the settings it started with (its MatchState's copy),
// and the notes belong to that match.
class GameManager {
public:
    static void SetGameMode(Enums::GameMode mode);
    static Enums::GameMode GetGameMode();
    static void SetGameType(Enums::GameType type);
    static Enums::GameType GetGameType();
    static void SetPlayerColor(Enums::PlayerColor color);
    static Enums::PlayerColor GetPlayerColor();
    static void SetPlayerCount(Enums::PlayersCount count);
    static Enums::PlayersCount GetPlayerCount();
    static void SetBotLevel(Enums::BotLevel level);
    static Enums::BotLevel GetBotLevel();
    // Against bots, seat One played by a bot of this level too (the simulator measures levels
    // so); none: the person plays it.
    static void SetSeatOneBot(std::optional<Enums::BotLevel> level);
    static std::optional<Enums::BotLevel> GetSeatOneBot();
    // Whether the entry fee was taken for the match: set when it is paid (or a resumed match
    // had paid it), gone with the other settings when the match scene closes.
    static void SetEntryFeePaid(bool paid);
    // The server started the chosen match (none: it is played offline), and the entry ad's
    // completion token that paid its fee.
    static void SetServerMatch(std::optional<std::string> matchId, std::optional<uint64_t> dieSeed);
    static void SetEntryAdToken(const std::string& token);
    static bool IsEntryFeePaid();
    // What the menu chose, for the next match to copy.
    static MatchState::Settings Chosen();
    // What the rules allow and count in the match (the one running, else the one chosen): bombs,
    // who is a bot, the fee and rewards, whose stock of bombs is spent. Screens ask these rather
    // than compare the mode and type.
    static Rules::MatchSettings MatchRules();
    // Takes a whole choice at once (what the Game scene's load carried).
    static void Choose(const MatchState::Settings& settings);

    // Held by handle: a piece of a match that has been left reads as none.
    static void SetLastMovedPiece(Piece* piece);
    static Piece* GetLastMovedPiece();
    static void SetLastPieceKiller(Piece* piece);
    static Piece* GetLastPieceKiller();

    // Whether a seat plays in a match of `count` seats: two play One and Three (facing corners),
    // three leave Four out, four play all.
    static bool SeatPlays(Enums::PlayerId seat, Enums::PlayersCount count);

    // Coins for a final rank: 1 -> 100, 2 -> 50, 3 -> 25, 4 -> 10, else 0.
    static int GetRewardByRank(int rank);

    // Back to Classic, WithBot, Blue, Two (a match scene closing, a new session, tests).
    static void Reset();
    static void ResetAll() { Reset(); }
};

}  // namespace Kestrune
