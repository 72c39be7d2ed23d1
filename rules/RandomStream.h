#pragma once
#include <array>
#include <cstdint>

namespace Kestrune::Rules {

// xoshiro256** seeded through splitmix64: the same sequence on every platform, and the same as
// the engine's source, so a stream moved here draws what it drew there.
class RandomStream {
public:
    using State = std::array<uint64_t, 4>;

    explicit RandomStream(uint64_t seed = 0x6b657374u) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform integer in [minInclusive, maxExclusive) by rejection; minInclusive when empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1)

    State GetState() const { return m_S; }
    void SetState(const State& state) { m_S = state; }

    // One splitmix64 step of `x`: derives unrelated seeds from related ones.
    static uint64_t Mix(uint64_t x);

private:
    State m_S{};
};

}  // namespace Kestrune::Rules
