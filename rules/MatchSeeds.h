#pragma once
#include <cstdint>

#include "rules/RandomStream.h"

namespace Kestrune::Rules {

// The streams of one match derive from its die's seed: the bots' own choices draw from a
// stream of their own, so neither the dice nor the animations shift what a bot does.
struct MatchSeeds {
    static uint64_t BotsFrom(uint64_t dieSeed) { return RandomStream::Mix(dieSeed ^ 0xb07c401ce5ull); }
};

}  // namespace Kestrune::Rules
