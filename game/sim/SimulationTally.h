#pragma once
#include "game/sim/MatchSimulator.h"

namespace Kestrune {

// Adds up the results of a run's matches, whichever simulator played them, into its summary
// (with the save record's wallet and statistics after the last one).
class SimulationTally {
public:
    void Add(const MatchSimulator::MatchResult& r);
    MatchSimulator::Summary Finish() const;

private:
    MatchSimulator::Summary m_Summary;
    double m_Moves = 0, m_Seconds = 0, m_Rolls = 0;
};

}  // namespace Kestrune
