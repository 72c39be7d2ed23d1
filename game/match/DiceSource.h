#pragma once
#include <cstdint>

#include "engine/core/Random.h"

namespace Kestrune {

// The one source every die of a match draws its faces from: xoshiro256** seeded from the
// system's entropy (or from a fixed seed, so a replay rolls the same), each face drawn by
// rejection so that all six are exactly equally likely. Nothing else draws from it, so what
// the bots or the animations do never shifts the dice.
class DiceSource {
public:
    explicit DiceSource(uint64_t seed = SystemSeed()) { Seed(seed); }
    void Seed(uint64_t seed) { m_Engine.Seed(seed); }
    // A face 1-6.
    int NextFace() { return m_Engine.Range(1, 7); }
    Engine::RandomSource::State GetState() const { return m_Engine.GetState(); }
    void SetState(const Engine::RandomSource::State& state) { m_Engine.SetState(state); }

    // 64 bits of the system's entropy (the clock where the system offers none).
    static uint64_t SystemSeed();

private:
    Engine::RandomSource m_Engine;
};

}  // namespace Kestrune
