#pragma once
#include <cstdint>
#include <ostream>

#include "game/sim/InterruptPlan.h"
#include "game/sim/MatchSimulator.h"
#include "game/sim/RulesTrace.h"
#include "game/sim/SimulatedPersonSeats.h"
#include "rules/LocalDieSource.h"
#include "rules/MatchPlayer.h"
#include "rules/MoveLog.h"

namespace Kestrune {

// One match of the rules-only simulator: the rules core played by its bots and simulated
// persons, broken off where the interrupt plan says and resumed from the state its snapshot
// would hold, as the engine simulator does.
class RulesMatch {
public:
    RulesMatch(const MatchSimulator::Options& options, int index, uint64_t seed, std::ostream* trace,
               Rules::MoveLog* log);
    RulesMatch(const RulesMatch&) = delete;
    RulesMatch& operator=(const RulesMatch&) = delete;

    // Plays the match to its end; every seat's results are then in State().
    void Play();
    const Rules::MatchState& State() const { return m_Match; }
    RulesTrace& Trace() { return m_Trace; }
    const SimulatedPersonSeats& Persons() const { return m_Persons; }
    int Interruptions() const { return m_Interruptions; }

private:
    struct AtTurn {
        Rules::MatchState Match;
        Rules::RandomStream::State Die{};
        Rules::RandomStream::State Bots{};
        SimulatedPersonSeats::Memory Persons;
    };

    void Heard(const Rules::MatchEvent& e);
    void TurnGiven();
    void Break();
    // What a snapshot of the turn keeps of the match.
    static Rules::MatchState AsStored(Rules::MatchState match);

    MatchSimulator::Options m_Options;
    Rules::MatchState m_Match;
    Rules::LocalDieSource m_Die;
    Rules::RandomStream m_Bots;
    SimulatedPersonSeats m_Persons;
    RulesTrace m_Trace;
    InterruptPlan m_Plan;
    Rules::MatchPlayer m_Player;
    AtTurn m_AtTurn;
    Rules::MoveLog* m_Log = nullptr;
    int m_Interruptions = 0;
};

}  // namespace Kestrune
