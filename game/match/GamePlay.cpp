#include "game/match/GamePlay.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "game/match/BoardSetup.h"
#include "game/match/Dice.h"
#include "game/match/GameManager.h"
#include "game/match/MatchResume.h"
#include "game/match/MatchSnapshotCapture.h"
#include "engine/core/Runtime.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveBatch.h"
#include "game/services/Logger.h"
#include "game/services/LudoAnalytics.h"

namespace Kestrune {

using Enums::PlayerId;

int GamePlay::GetTurnIndex() const {
    const MatchState* m = MatchState::Find();
    return m ? m->CoreAsIs().TurnIndex : 0;
}

Piece* GamePlay::CurrentPiece() {
    const MatchState* m = MatchState::Find();
    return m ? m->CurrentPiece.Get() : nullptr;
}
void GamePlay::SetCurrentPiece(Piece* piece) { MatchState::Get().CurrentPiece = piece; }

void GamePlay::Awake() {
    // A match left while a piece flew home must not hold up the next one.
    MatchState::Get().WaitForBackOff = false;
    MatchState::Get().CurrentPiece.Reset();
}

void GamePlay::OnDestroy() {
    MatchState::Get().WaitForBackOff = false;
    MatchState::Get().CurrentPiece.Reset();
    m_SeatSubscriptions.clear();
    m_Players.clear();
}

void GamePlay::OnEnable() {
    ListenWhileEnabled(BoardSetup::OnBoardSetupComplete.Subscribe(
        [this](const std::vector<Player*>& players) { OnBoardSetupComplete(players); }));
    // A phone may kill the game any time after it leaves the screen; a closed window is gone.
    ListenWhileEnabled(Engine::Application::OnPause.Subscribe([this](bool paused) {
        if (paused) KeepSnapshot();
    }));
    ListenWhileEnabled(Engine::Application::OnFocus.Subscribe([this](bool focused) {
        if (!focused) KeepSnapshot();
    }));
    ListenWhileEnabled(Engine::Application::OnQuit.Subscribe([this] { KeepSnapshot(); }));
    ListenWhileEnabled(OnBombPaid.Subscribe([this](Player& seat) { KeepBombPaid(seat); }));
}

void GamePlay::KeepSnapshot() {
    // A match given up or paid has had its snapshot removed: it stays removed.
    if (m_GameOver || !m_TurnSnapshot || !DataPersistence::MatchSnapshotStore::Has()) return;
    // Whatever happened since the turn was given (a roll, a piece on its way, one flying home)
    // is that turn unfinished: a resume gives it again from the same dice, so only the clock moves.
    DataPersistence::MatchSnapshot s = *m_TurnSnapshot;
    s.ClockSeconds = MatchState::Get().ClockSeconds();
    m_ClockKept = s.ClockSeconds;
    DataPersistence::MatchSnapshotStore::Save(s);
}

void GamePlay::Update() {
    if (m_GameOver || !m_TurnSnapshot) return;
    if (MatchState::Get().ClockSeconds() - m_ClockKept >= ClockKeepSeconds) KeepSnapshot();
}

void GamePlay::KeepBombPaid(Player& seat) {
    if (m_GameOver || !m_TurnSnapshot) return;
    for (auto& s : m_TurnSnapshot->Seats)
        if (s.Id == seat.Id && s.Id == m_TurnSnapshot->Turn) s.BombPaid = true;
    KeepSnapshot();
}

void GamePlay::OnBoardSetupComplete(const std::vector<Player*>& players) {
    LudoAnalytics::LogEvent(LudoAnalytics::EventGameStart,
                            {{"player_count", std::string(Enums::ToString(GameManager::GetPlayerCount()))},
                             {"game_type", std::string(Enums::ToString(GameManager::GetGameType()))},
                             {"game_mode", std::string(Enums::ToString(GameManager::GetGameMode()))},
                             {"player_color", std::string(Enums::ToString(GameManager::GetPlayerColor()))}});
    m_Players = players;
    m_GameOver = false;
    std::erase(m_Players, nullptr);
    std::sort(m_Players.begin(), m_Players.end(),
              [](Player* a, Player* b) { return static_cast<int>(a->Id) < static_cast<int>(b->Id); });

    std::vector<Player*> playing;
    for (Player* p : m_Players) {
        if (GameManager::SeatPlays(p->Id, GameManager::GetPlayerCount()))
            playing.push_back(p);
        else
            p->Remove();
    }
    m_Players = std::move(playing);
    if (m_Players.empty()) return;
    Rules::MatchState& rules = MatchState::Get().CoreAsIs();
    for (Player* p : m_Players) {
        p->DisableTap();
        // Heard from the start: a seat whose piece is sent home before its first turn reports too.
        ListenTo(p);
    }
    if (auto snapshot = MatchResume::Take()) {
        Resume(*snapshot);
        return;
    }
    // The rules give the first turn (against bots its roll is a six).
    if (rules.Seats.size() != m_Players.size()) return;
    for (const Rules::MatchEvent& e : rules.Start())
        if (e.What == Rules::MatchEvent::Kind::Turn) GiveTurn(rules.TurnIndex, e.ForcedSix);
}

void GamePlay::Resume(const DataPersistence::MatchSnapshot& snapshot) {
    MatchState& match = MatchState::Get();
    bool forceSix = false;
    int turn = 0;
    for (size_t i = 0; i < m_Players.size(); ++i) {
        Player* p = m_Players[i];
        for (const auto& seat : snapshot.Seats) {
            if (seat.Id != p->Id) continue;
            p->Restore(seat);
            match.DiceCounts[static_cast<size_t>(seat.Id)] = seat.Dice;
            if (seat.Id == snapshot.Turn) {
                turn = static_cast<int>(i);
                forceSix = seat.ForcedSixDue;
            }
        }
    }
    Rules::MatchState& rules = match.CoreAsIs();
    rules.ExtraTurnTaken = snapshot.ExtraTurnPending;
    rules.TurnIndex = turn;
    rules.ForcedSixDue = forceSix;
    match.WaitForBackOff = false;  // a snapshot is taken with every move resolved
    match.Die.SetState(snapshot.DiceRandom);
    Engine::Runtime::Current().GetRandom().SetState(snapshot.MatchRandom);
    match.Bots.SetState(snapshot.BotsRandom);
    match.SetClockSeconds(snapshot.ClockSeconds);
    RestoreRecord(match, snapshot);
    OnResumed.Raise(m_Players);
    GiveTurn(turn, forceSix);
}

void GamePlay::RestoreRecord(MatchState& match, const DataPersistence::MatchSnapshot& snapshot) {
    MatchRecord& record = match.Record;
    record.ServerMatchId.reset();
    if (!snapshot.ServerMatchId.empty()) record.ServerMatchId = snapshot.ServerMatchId;
    record.EntryAdToken = snapshot.EntryAdToken;
    record.Complete = false;
    if (snapshot.MoveLog.empty()) return;  // written before matches kept their logs
    try {
        record.Log = Rules::MoveLog::Read(snapshot.MoveLog);
        record.Complete = true;
    } catch (const Rules::MoveLogError& e) {
        Logger::LogWarning(std::string("The resumed match's log is not readable, so it cannot be settled: ") + e.what());
    }
}

void GamePlay::ListenTo(Player* seat) {
    // Replacing the pair keeps each seat heard once.
    auto& subs = m_SeatSubscriptions[static_cast<int>(seat->Id)];
    subs.first = seat->PieceMoved.Subscribe([this, seat](PlayerId) { CheckNextAction(seat); });
    subs.second = seat->NothingToMove.Subscribe([this, seat](PlayerId) { CheckNextAction(seat); });
}

void GamePlay::GiveTurn(int index, bool forceSix) {
    Player* seat = m_Players[static_cast<size_t>(index)];
    Rules::MatchState& rules = MatchState::Get().CoreAsIs();
    // Every move before this turn is resolved: what a resume starts from.
    if (MatchState::Get().MatchSettings()) {
        m_TurnSnapshot = MatchSnapshotCapture::Take(m_Players, index, rules.ExtraTurnTaken, forceSix);
        m_ClockKept = m_TurnSnapshot->ClockSeconds;
        DataPersistence::MatchSnapshotStore::Save(*m_TurnSnapshot);
    }
    if (forceSix)
        if (Dice* dice = seat->PlayerDice.Get()) dice->PreConfigureRollIdx(5, DiceRollKind::ForcedSix);
    ListenTo(seat);
    OnTurnStart.Raise(seat, forceSix);
    seat->EnableTap();
}

void GamePlay::ChangeTurn(bool forceSix) {
    for (Player* p : m_Players) p->DisableTap();
    GiveTurn(GetTurnIndex(), forceSix);
}

// The next turn, or the end, is what the rules decided with the roll or the move just shown.
void GamePlay::CheckNextAction(Player*) {
    if (m_GameOver) return;
    MatchState& match = MatchState::Get();
    // The seats the rules count must be the seats that play; a scene laid out otherwise has none.
    if (match.CoreAsIs().Seats.size() != m_Players.size()) return;
    const auto next = match.TakeNextTurn();
    if (!next) return;
    if (next->What == Rules::MatchEvent::Kind::End) {
        for (Player* p : m_Players)
            if (static_cast<Rules::PlayerId>(p->Id) == next->Seat) EndMatch(p);
        return;
    }
    ChangeTurn(next->ForcedSix);
}

void GamePlay::EndMatch(Player* winner) {
    m_GameOver = true;
    m_TurnSnapshot.reset();
    LudoAnalytics::LogEvent(LudoAnalytics::EventGameEnd);
    // Everything the end pays (rewards, statistics, dice counts) and the removal of the snapshot
    // reach the disk in one write: a kill finds the match either still to finish or paid, never
    // both and never neither.
    DataPersistence::SaveBatch results;
    DataPersistence::MatchSnapshotStore::DeleteWithNextFlush();
    OnGameEnd.Raise(winner);
}

}  // namespace Kestrune
