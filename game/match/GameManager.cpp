#include "game/match/GameManager.h"

#include "game/match/MatchState.h"
#include "game/match/Piece.h"

namespace Kestrune {

void GameManager::SetGameMode(Enums::GameMode mode) { m_Mode = mode; }
// While a match runs, its own settings answer: they were copied when it started.
namespace {
const MatchState::Settings* Running() {
    const MatchState* m = MatchState::Find();
    return m && m->MatchSettings() ? &*m->MatchSettings() : nullptr;
}
}  // namespace

Enums::GameMode GameManager::GetGameMode() { return Running() ? Running()->Mode : m_Mode; }
void GameManager::SetGameType(Enums::GameType type) { m_Type = type; }
Enums::GameType GameManager::GetGameType() { return Running() ? Running()->Type : m_Type; }
void GameManager::SetPlayerColor(Enums::PlayerColor color) { m_Color = color; }
Enums::PlayerColor GameManager::GetPlayerColor() { return Running() ? Running()->Color : m_Color; }
void GameManager::SetPlayerCount(Enums::PlayersCount count) { m_Count = count; }
Enums::PlayersCount GameManager::GetPlayerCount() { return Running() ? Running()->Count : m_Count; }

void GameManager::SetLastMovedPiece(Piece* piece) { MatchState::Get().LastMovedPiece = piece; }
Piece* GameManager::GetLastMovedPiece() {
    const MatchState* m = MatchState::Find();
    return m ? m->LastMovedPiece.Get() : nullptr;
}
void GameManager::SetLastPieceKiller(Piece* piece) { MatchState::Get().LastPieceKiller = piece; }
Piece* GameManager::GetLastPieceKiller() {
    const MatchState* m = MatchState::Find();
    return m ? m->LastPieceKiller.Get() : nullptr;
}

MatchState::Settings GameManager::Chosen() { return {m_Mode, m_Type, m_Color, m_Count}; }

bool GameManager::SeatPlays(Enums::PlayerId seat, Enums::PlayersCount count) {
    switch (count) {
        case Enums::PlayersCount::Two: return seat == Enums::PlayerId::One || seat == Enums::PlayerId::Three;
        case Enums::PlayersCount::Three: return seat != Enums::PlayerId::Four;
        case Enums::PlayersCount::Four: return true;
    }
    return true;
}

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
