#pragma once
#include <cstdint>

#include "rules/LocalDieSource.h"

namespace Kestrune {

// The one source every die of a match draws its faces from: the rules' local die (xoshiro256**
// with rejection onto 1-6) seeded from the system's entropy, or from a fixed seed so a replay
// rolls the same. Nothing else draws from it, so what the bots or the animations do never
// shifts the dice.
class DiceSource {
public:
    using State = Rules::RandomStream::State;

    explicit DiceSource(uint64_t seed = SystemSeed()) { Seed(seed); }
    void Seed(uint64_t seed) { m_Die.Seed(seed); }
    // A face 1-6.
    int NextFace() { return m_Die.NextFace(); }
    State GetState() const { return m_Die.GetState(); }
    void SetState(const State& state) { m_Die.SetState(state); }

    // 64 bits of the system's entropy (the clock where the system offers none).
    static uint64_t SystemSeed();

private:
    Rules::LocalDieSource m_Die;
};

}  // namespace Kestrune
