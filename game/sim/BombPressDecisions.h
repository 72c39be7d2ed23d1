#pragma once
#include <cstdint>
#include <optional>

#include "rules/RandomStream.h"

namespace Kestrune {

// Whether a simulated person presses its lit bombs button, and how soon (quicker than its piece
// tap), drawn in one order from one stream whichever simulator plays the match.
class BombPressDecisions {
public:
    static constexpr uint64_t SeedMix = 0xb0b5b0b5ull;

    Rules::RandomStream Rng;
    double PressChance = 0.35;
    // A person who sees no bombs left rarely presses (and meets the shop when they do).
    double EmptyPressChance = 0.05;

    void Seed(uint64_t matchSeed) { Rng.Seed(matchSeed ^ SeedMix); }
    // Seconds until the press; none when the person leaves the button alone.
    std::optional<double> Decide(bool empty) {
        if (Rng.Value() >= (empty ? EmptyPressChance : PressChance)) return std::nullopt;
        return Rng.Range(0.05f, 0.2f);
    }
};

}  // namespace Kestrune
