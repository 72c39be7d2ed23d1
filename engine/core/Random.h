#pragma once
#include <cstdint>

#include "rules/RandomStream.h"

namespace Kestrune::Engine {

// A seedable random source with the same sequence on every platform: the rules' xoshiro256**,
// so a stream the rules took over from the engine draws what it drew here.
class RandomSource : public Rules::RandomStream {
public:
    using Rules::RandomStream::RandomStream;
};

// The running engine's random source.
class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static void InitState(uint64_t seed);
    static RandomSource& Source();
};

}  // namespace Kestrune::Engine
