#pragma once
#include <array>
#include <cstddef>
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

    // The whole state, so a source can be kept and carried on exactly where it stopped.
    using State = std::array<uint64_t, 4>;
    State GetState() const { return {m_S[0], m_S[1], m_S[2], m_S[3]}; }
    void SetState(const State& state) {
        for (std::size_t i = 0; i < 4; ++i) m_S[i] = state[i];
    }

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
