#pragma once
#include <functional>
#include <ostream>

#include "game/sim/MatchSimulator.h"
#include "rules/MoveLog.h"

namespace Kestrune {

// Plays the simulator's matches on the rules core alone: no engine, no scene, no frames. For
// the same options and seed it writes the same trace as MatchSimulator, line for line.
class RulesSimulator {
public:
    explicit RulesSimulator(MatchSimulator::Options options) : m_Options(options) {}

    // Plays match `index` to its end; its trace lines go to `trace`, its move log to `log`.
    MatchSimulator::MatchResult RunMatch(int index, std::ostream* trace = nullptr, Rules::MoveLog* log = nullptr);
    MatchSimulator::Summary Run(std::ostream* trace = nullptr,
                                const std::function<void(const MatchSimulator::MatchResult&)>& each = {});

    // The rules settings of a match of these options.
    static Rules::MatchSettings SettingsOf(const MatchSimulator::Options& options);
    // The die's seed of the match seeded `matchSeed`, as the engine draws it.
    static uint64_t DieSeedOf(uint64_t matchSeed);

private:
    MatchSimulator::Options m_Options;
};

}  // namespace Kestrune
