/*
 * Turns one 64-bit seed into four state words and steps them for each draw. Integer and float
 * draws all go through Next, so they share one sequence and their order matters.
 */
#include "rules/RandomStream.h"

namespace Kestrune::Rules {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

uint64_t RandomStream::Mix(uint64_t x) { return SplitMix(x); }

void RandomStream::Seed(uint64_t seed) {
    for (auto& s : m_S) s = SplitMix(seed);
}

uint64_t RandomStream::Next() {
    const uint64_t result = Rotl(m_S[1] * 5, 7) * 9;
    const uint64_t t = m_S[1] << 17;
    m_S[2] ^= m_S[0];
    m_S[3] ^= m_S[1];
    m_S[1] ^= m_S[2];
    m_S[0] ^= m_S[3];
    m_S[2] ^= t;
    m_S[3] = Rotl(m_S[3], 45);
    return result;
}

int RandomStream::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // The largest multiple of span that fits; draws at or above it are redrawn, since keeping them
    // would favour low remainders.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float RandomStream::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }

float RandomStream::Range(float lo, float hi) {
    // Dividing by 2^24 - 1 lets the top draw reach exactly 1, so hi can come up.
    const float t = static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}

}  // namespace Kestrune::Rules
