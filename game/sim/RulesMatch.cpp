#include "game/sim/RulesMatch.h"

#include <nlohmann/json.hpp>

#include "game/sim/RulesSimulator.h"
#include "game/wallet/ProfileManager.h"
#include "rules/MatchSeeds.h"

namespace Kestrune {

using json = nlohmann::ordered_json;
using Kind = Rules::MatchEvent::Kind;

namespace {

const char* LineOf(Kind kind) {
    switch (kind) {
        case Kind::Turn: return "turn";
        case Kind::Roll: return "roll";
        case Kind::NothingToMove: return "none";
        case Kind::Move: return "move";
        case Kind::Capture: return "capture";
        case Kind::Home: return "home";
        case Kind::Arm: return "arm";
        case Kind::Lay: return "lay";
        case Kind::Explode: return "explode";
        case Kind::End: return "end";
    }
    return "";
}

}  // namespace

RulesMatch::RulesMatch(const MatchSimulator::Options& options, int index, uint64_t seed, std::ostream* trace,
                       Rules::MoveLog* log)
    : m_Options(options),
      m_Match(RulesSimulator::SettingsOf(options)),
      m_Die(RulesSimulator::DieSeedOf(seed)),
      m_Bots(Rules::MatchSeeds::BotsFrom(RulesSimulator::DieSeedOf(seed))),
      m_Persons(seed, options.TimeoutChance),
      m_Trace([trace](const json& line) {
          if (trace) *trace << line.dump() << '\n';
      }, json{{"match", index}, {"seed", seed}}),
      m_Plan(seed, options.InterruptChance),
      m_Player(m_Match, m_Die, m_Bots, m_Persons),
      m_Log(log) {
    const uint64_t dieSeed = RulesSimulator::DieSeedOf(seed);
    if (log) *log = {m_Match.Settings, Rules::MoveLog::RulesVersion, dieSeed, Rules::MatchSeeds::BotsFrom(dieSeed), {}};
    m_Player.Events = [this](const Rules::MatchEvent& e) { Heard(e); };
    if (log) m_Player.Choices = [log](const Rules::MoveLog::Choice& c) { log->Choices.push_back(c); };
}

void RulesMatch::Heard(const Rules::MatchEvent& e) {
    m_Trace.Tell(e, m_Match);
    if (e.What == Kind::Capture && e.Seat == Rules::PlayerId::One && ProfileManager::TryData())
        ProfileManager::IncreasePawnCaptures();
    if (e.What == Kind::Turn) {
        m_Persons.TurnGiven();
        TurnGiven();
    }
    m_Plan.Heard(LineOf(e.What));
    // A break with the piece on its way: nothing of the move is resolved yet.
    if (m_Plan.BreakDue() && m_Plan.DueStep() == InterruptPlan::Step::AfterMoveLine) m_Player.Halt();
}

void RulesMatch::TurnGiven() {
    m_AtTurn = {m_Match, m_Die.GetState(), m_Bots.GetState(), m_Persons.Remember()};
    m_Plan.TurnGiven(m_Trace.GetCounts().Moves);
}

Rules::MatchState RulesMatch::AsStored(Rules::MatchState m) {
    // Only a piece brought home is remembered as the last moved: its seat's roll may be owed.
    if (m.LastMoved && m.PieceOf(*m.LastMoved).Squares < Rules::Board::PathLength) m.LastMoved.reset();
    m.LastKiller.reset();
    // The bombs lie again in seat and piece order.
    int order = 0;
    for (auto& seat : m.Seats) {
        seat.Token = 0;
        for (auto& p : seat.Piece)
            if (p.Bomb == Rules::BombState::Laid) p.LaidOrder = ++order;
    }
    m.BombsLaid = order;
    return m;
}

void RulesMatch::Break() {
    ++m_Interruptions;
    m_Plan.Clear();
    m_Match = AsStored(m_AtTurn.Match);
    m_Die.SetState(m_AtTurn.Die);
    m_Bots.SetState(m_AtTurn.Bots);
    m_Persons.Recall(m_AtTurn.Persons, m_Match.Settings.Type == Rules::GameType::WithBot);
    m_Trace.ContinueFrom(m_Trace.GetCountsAtTurn());
    if (m_Log) m_Log->Choices.clear();  // a log of a broken match is not one to replay
    m_Trace.Resume(m_Match);
    m_Player.Go();
    // The turn is given again, from the same dice; the plan draws nothing for it.
    Rules::MatchEvent turn;
    turn.What = Kind::Turn;
    turn.Seat = m_Match.CurrentSeat().Id;
    turn.ForcedSix = m_Match.ForcedSixDue;
    m_Trace.Tell(turn, m_Match);
    const SimulatedPersonSeats::Memory persons = m_Persons.Remember();
    m_AtTurn = {m_Match, m_Die.GetState(), m_Bots.GetState(), persons};
    m_Plan.TurnGiven(m_Trace.GetCounts().Moves);
}

void RulesMatch::Play() {
    m_Trace.Start(m_Match);
    m_Player.Start();
    while (!m_Match.Over) {
        m_Player.PlayRoll();
        if (!m_Plan.BreakDue() && m_Match.AwaitingMove) m_Player.PlayMove();
        // A break with the last piece on its way home comes before the end.
        if (m_Plan.BreakDue()) Break();
    }
}

}  // namespace Kestrune
