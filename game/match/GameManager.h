#pragma once
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

class Piece;

// The match settings written by the menu, and two notes shared by the match components. The
// settings live for the process and go back to their defaults when a match scene closes.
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

    // Held by handle: a piece of a match that has been left reads as none.
    static void SetLastMovedPiece(Piece* piece);
    static Piece* GetLastMovedPiece();
    static void SetLastPieceKiller(Piece* piece);
    static Piece* GetLastPieceKiller();

    // Coins for a final rank: 1 -> 100, 2 -> 50, 3 -> 25, 4 -> 10, else 0.
    static int GetRewardByRank(int rank);

    // Back to Classic, WithBot, Blue, Two; the piece notes stay.
    static void Reset();

private:
    static inline Enums::GameMode m_Mode = Enums::GameMode::Classic;
    static inline Enums::GameType m_Type = Enums::GameType::WithBot;
    static inline Enums::PlayerColor m_Color = Enums::PlayerColor::Blue;
    static inline Enums::PlayersCount m_Count = Enums::PlayersCount::Two;
    static inline Engine::Ref<Piece> m_LastMovedPiece;
    static inline Engine::Ref<Piece> m_LastPieceKiller;
};

}  // namespace Kestrune
