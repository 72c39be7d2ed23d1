#pragma once
#include <cstdint>

namespace Kestrune::Engine {

// A seedable random source with the same sequence on every platform (xoshiro256**).
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x6b657374u) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1)

private:
    uint64_t m_S[4]{};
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
