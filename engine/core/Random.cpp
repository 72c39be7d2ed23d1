/*
 * Turns a 64-bit seed into four state words, steps them to draw raw 64-bit values, and shapes
 * those into ints and floats; the static calls forward to the current engine's source.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Kestrune::Engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    // Each SplitMix call advances seed, so the four words differ even for seed 0.
    for (auto& s : m_S) s = SplitMix(seed);
}

uint64_t RandomSource::Next() {
    uint64_t result = Rotl(m_S[1] * 5, 7) * 9;
    uint64_t t = m_S[1] << 17;
    m_S[2] ^= m_S[0];
    m_S[3] ^= m_S[1];
    m_S[1] ^= m_S[2];
    m_S[0] ^= m_S[3];
    m_S[2] ^= t;
    m_S[3] = Rotl(m_S[3], 45);
    return result;
}

int RandomSource::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting, since the distance from INT_MIN to INT_MAX overflows an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = Next(); while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

// The shift keeps 24 bits, which a float holds exactly, so the largest result is
// 16777215/16777216, below 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float RandomSource::Range(float lo, float hi) {
    // Dividing by 2^24 - 1 lets t reach exactly 1, so the upper bound is included.
    float t = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}

RandomSource& Random::Source() { return Runtime::Current().GetRandom(); }
int Random::Range(int lo, int hi) { return Source().Range(lo, hi); }
float Random::Range(float lo, float hi) { return Source().Range(lo, hi); }
float Random::Value() { return Source().Value(); }
void Random::InitState(uint64_t seed) { Source().Seed(seed); }

}  // namespace Kestrune::Engine
