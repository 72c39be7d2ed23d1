#include "game/match/GameManager.h"

#include "game/match/Piece.h"

namespace Kestrune {

void GameManager::SetGameMode(Enums::GameMode mode) { m_Mode = mode; }
Enums::GameMode GameManager::GetGameMode() { return m_Mode; }
void GameManager::SetGameType(Enums::GameType type) { m_Type = type; }
Enums::GameType GameManager::GetGameType() { return m_Type; }
void GameManager::SetPlayerColor(Enums::PlayerColor color) { m_Color = color; }
Enums::PlayerColor GameManager::GetPlayerColor() { return m_Color; }
void GameManager::SetPlayerCount(Enums::PlayersCount count) { m_Count = count; }
Enums::PlayersCount GameManager::GetPlayerCount() { return m_Count; }

void GameManager::SetLastMovedPiece(Piece* piece) { m_LastMovedPiece = piece; }
Piece* GameManager::GetLastMovedPiece() { return m_LastMovedPiece.Get(); }
void GameManager::SetLastPieceKiller(Piece* piece) { m_LastPieceKiller = piece; }
Piece* GameManager::GetLastPieceKiller() { return m_LastPieceKiller.Get(); }

int GameManager::GetRewardByRank(int rank) {
    switch (rank) {
        case 1: return 100;
        case 2: return 50;
        case 3: return 25;
        case 4: return 10;
        default: return 0;
    }
}

void GameManager::Reset() {
    m_Mode = Enums::GameMode::Classic;
    m_Type = Enums::GameType::WithBot;
    m_Color = Enums::PlayerColor::Blue;
    m_Count = Enums::PlayersCount::Two;
}

}  // namespace Kestrune
