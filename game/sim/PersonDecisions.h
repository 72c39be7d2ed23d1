#pragma once
#include <cstdint>

#include "rules/RandomStream.h"

namespace Kestrune {

// What a simulated person decides, drawn in one order from one stream whichever simulator plays
// the match: a pause before tapping the die, a pause before tapping a piece (with a single
// movable piece, now and then leaving it to the turn timer instead), and which piece.
class PersonDecisions {
public:
    static constexpr uint64_t SeedMix = 0x5eedf00dull;

    struct Choosing {
        double Pause = 0;
        bool LeaveToTimer = false;
    };

    Rules::RandomStream Rng;
    // Chance that a person with a single movable piece lets the timer move it.
    double TimeoutChance = 0.15;
    int Timeouts = 0;

    void Seed(uint64_t matchSeed) { Rng.Seed(matchSeed ^ SeedMix); }
    // Seconds before the die is tapped.
    double DiePause() { return Rng.Range(0.25f, 1.4f); }
    // Seconds before a piece is tapped, among `movable` pieces.
    Choosing StartChoosing(int movable);
    // The piece tapped among `enabled`, as an index.
    int Pick(int enabled) { return Rng.Range(0, enabled); }
};

}  // namespace Kestrune
