/*
 * Keeps one process-wide set of match choices and answers questions about it. Setters write only
 * to the chosen set, while getters go through Current, which prefers the running match's own copy;
 * a setter called during a match therefore shows in its getter only once that match is gone. The
 * last-moved and last-killer notes are stored in the MatchState itself. Reset ends a round of
 * choices, unless a one-time flag holds them over for the next match.
 */
#include "game/match/GameManager.h"

#include <utility>

#include "game/match/MatchState.h"
#include "game/match/Piece.h"

namespace Kestrune {

namespace {
// While a match runs, its own settings answer: they were copied when it started.
const MatchState::Settings& Current(const MatchState::Settings& chosen) {
    // Both checks are needed: there may be no match, or a match that has no settings yet. With a
    // match of Two running and Four chosen since, GetPlayerCount gives Two and Chosen().Count
    // gives Four.
    const MatchState* m = MatchState::Find();
    return m && m->MatchSettings() ? *m->MatchSettings() : chosen;
}
}  // namespace

void GameManager::SetGameMode(Enums::GameMode mode) { m_Chosen.Mode = mode; }
Enums::GameMode GameManager::GetGameMode() { return Current(m_Chosen).Mode; }
void GameManager::SetGameType(Enums::GameType type) { m_Chosen.Type = type; }
Enums::GameType GameManager::GetGameType() { return Current(m_Chosen).Type; }
void GameManager::SetPlayerColor(Enums::PlayerColor color) { m_Chosen.Color = color; }
Enums::PlayerColor GameManager::GetPlayerColor() { return Current(m_Chosen).Color; }
void GameManager::SetPlayerCount(Enums::PlayersCount count) { m_Chosen.Count = count; }
Enums::PlayersCount GameManager::GetPlayerCount() { return Current(m_Chosen).Count; }
void GameManager::SetBotLevel(Enums::BotLevel level) { m_Chosen.Bots = level; }
Enums::BotLevel GameManager::GetBotLevel() { return Current(m_Chosen).Bots; }
void GameManager::SetSeatOneBot(std::optional<Enums::BotLevel> level) { m_Chosen.SeatOneBot = level; }
std::optional<Enums::BotLevel> GameManager::GetSeatOneBot() { return Current(m_Chosen).SeatOneBot; }
void GameManager::SetEntryFeePaid(bool paid) { m_Chosen.FeePaid = paid; }
bool GameManager::IsEntryFeePaid() { return Current(m_Chosen).FeePaid; }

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

// Bypasses Current on purpose: a match copying its settings needs the latest choice, not those of
// a match still running.
MatchState::Settings GameManager::Chosen() { return m_Chosen; }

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
    // The exchange reads and clears the flag in one step, so a kept choice survives one Reset and
    // the next one restores the defaults.
    if (std::exchange(m_KeepChosen, false)) return;
    m_Chosen = MatchState::Settings{};
}

void GameManager::ResetAll() {
    // Cleared first, or Reset would return early and leave the kept choice in place.
    m_KeepChosen = false;
    Reset();
}

}  // namespace Kestrune
