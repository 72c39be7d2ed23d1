#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/RandomStream.h"

namespace Kestrune {

// When a simulated match is ended abruptly, drawn from a stream of the simulator's own (never
// the match's): after a turn that followed a move, with chance Chance, at one step of that turn
// (once its turn line, its roll line or its move line has been written). A step the turn never
// reaches (no move line after an empty roll) breaks nothing. Both simulators follow one plan.
class InterruptPlan {
public:
    enum class Step { AfterTurn, AfterRoll, AfterMoveLine };
    static constexpr int Steps = 3;
    static constexpr uint64_t SeedMix = 0x1a7e44u;

    InterruptPlan(uint64_t matchSeed, double chance) : m_Rng(matchSeed ^ SeedMix), m_Chance(chance) {}

    // A turn was given with `moves` moves played in the match so far.
    void TurnGiven(int moves);
    // A trace line of kind `kind` ("roll", "move"...) was written.
    void Heard(std::string_view kind);
    // The break falls now, at the end of the step just played.
    bool BreakDue() const { return m_BreakNow; }
    // The step the break falls on, once due.
    Step DueStep() const { return m_Step.value_or(Step::AfterTurn); }
    void Clear();

private:
    Rules::RandomStream m_Rng;
    double m_Chance = 0;
    int m_MovesAtTurn = 0;
    std::optional<Step> m_Step;
    bool m_BreakNow = false;
};

}  // namespace Kestrune
