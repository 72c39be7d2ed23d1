/*
 * Holds the menu's choice of match settings in the session and answers questions about the current
 * match. Setters write only that choice, while most getters go through Current, which prefers the
 * copy a running match carries. A setter called during a match therefore doesn't change what those
 * getters return. The two piece notes are kept apart from this, in the rules state of the match
 * itself.
 */
#include "game/match/GameManager.h"

#include "game/match/MatchState.h"
#include "game/match/Piece.h"
#include "game/session/Session.h"
#include "rules/MatchSettings.h"
#include "rules/RewardTable.h"

namespace Kestrune {

namespace {
// What the menu chose, kept by the session; its defaults are the settings' own.
struct Choice {
    MatchState::Settings Chosen;
};
// Looked up on each call rather than cached, so the choice is the current session's own.
Choice& State() { return Session::Current().Get<Choice>(); }

// While a match runs, its own settings answer: they were copied when it started.
const MatchState::Settings& Current(const MatchState::Settings& chosen) {
    // A match can exist before it has settings; until then the choice still answers. The result is
    // a reference into the match or the choice, so callers read from it at once and don't keep it.
    const MatchState* m = MatchState::Find();
    return m && m->MatchSettings() ? *m->MatchSettings() : chosen;
}
}  // namespace

void GameManager::SetGameMode(Enums::GameMode mode) { State().Chosen.Mode = mode; }
Enums::GameMode GameManager::GetGameMode() { return Current(State().Chosen).Mode; }
void GameManager::SetGameType(Enums::GameType type) { State().Chosen.Type = type; }
Enums::GameType GameManager::GetGameType() { return Current(State().Chosen).Type; }
void GameManager::SetPlayerColor(Enums::PlayerColor color) { State().Chosen.Color = color; }
Enums::PlayerColor GameManager::GetPlayerColor() { return Current(State().Chosen).Color; }
void GameManager::SetPlayerCount(Enums::PlayersCount count) { State().Chosen.Count = count; }
Enums::PlayersCount GameManager::GetPlayerCount() { return Current(State().Chosen).Count; }
void GameManager::SetBotLevel(Enums::BotLevel level) { State().Chosen.Bots = level; }
Enums::BotLevel GameManager::GetBotLevel() { return Current(State().Chosen).Bots; }
void GameManager::SetSeatOneBot(std::optional<Enums::BotLevel> level) { State().Chosen.SeatOneBot = level; }
std::optional<Enums::BotLevel> GameManager::GetSeatOneBot() { return Current(State().Chosen).SeatOneBot; }
void GameManager::SetEntryFeePaid(bool paid) { State().Chosen.FeePaid = paid; }
// Id and seed are replaced together, so passing none for both clears an earlier server match.
void GameManager::SetServerMatch(std::optional<std::string> matchId, std::optional<uint64_t> dieSeed) {
    State().Chosen.ServerMatchId = std::move(matchId);
    State().Chosen.ServerDieSeed = dieSeed;
}
void GameManager::SetEntryAdToken(const std::string& token) { State().Chosen.EntryAdToken = token; }
bool GameManager::IsEntryFeePaid() { return Current(State().Chosen).FeePaid; }

namespace {
// A piece is noted as its seat and id instead of a pointer; null becomes an empty note, which is
// how a setter clears it.
std::optional<Rules::PieceRef> RefOf(const Piece* piece) {
    if (!piece) return std::nullopt;
    return Rules::PieceRef{static_cast<Rules::PlayerId>(piece->GetOwner()), piece->Id()};
}
}  // namespace

// The rules keep the last moved piece and the last capturer; these name them as pieces.
void GameManager::SetLastMovedPiece(Piece* piece) { MatchState::Get().Core().LastMoved = RefOf(piece); }
// Reading uses Find, so with no match the answer is null.
Piece* GameManager::GetLastMovedPiece() {
    const MatchState* m = MatchState::Find();
    return m ? m->PieceOf(m->CoreAsIs().LastMoved) : nullptr;
}
void GameManager::SetLastPieceKiller(Piece* piece) { MatchState::Get().Core().LastKiller = RefOf(piece); }
Piece* GameManager::GetLastPieceKiller() {
    const MatchState* m = MatchState::Find();
    return m ? m->PieceOf(m->CoreAsIs().LastKiller) : nullptr;
}

// Returns the choice by value, even while a match runs with other settings.
MatchState::Settings GameManager::Chosen() { return State().Chosen; }

// A running match answers with its rules' settings as they stand; otherwise they are worked out
// from the choice.
Rules::MatchSettings GameManager::MatchRules() {
    if (const MatchState* m = MatchState::Find(); m && m->MatchSettings()) return m->CoreAsIs().Settings;
    return MatchState::RulesSettings(State().Chosen);
}

// The casts rely on both seat enums sharing their values and on PlayersCount holding the actual
// number of seats.
bool GameManager::SeatPlays(Enums::PlayerId seat, Enums::PlayersCount count) {
    return Rules::MatchSettings::SeatPlays(static_cast<Rules::PlayerId>(seat), static_cast<int>(count));
}

int GameManager::GetRewardByRank(int rank) { return Rules::RewardTable::ForRank(rank); }

// Replaces every field, including the fee flag, server match and ad token set earlier.
void GameManager::Choose(const MatchState::Settings& settings) { State().Chosen = settings; }

void GameManager::Reset() { State().Chosen = MatchState::Settings{}; }

}  // namespace Kestrune
