#pragma once
#include <cstdint>

#include "rules/DieSource.h"
#include "rules/RandomStream.h"

namespace Kestrune::Rules {

// The die of a local match: xoshiro256** with rejection onto 1-6, so all six faces are exactly
// equally likely. Nothing else draws from it.
class LocalDieSource : public DieSource {
public:
    explicit LocalDieSource(uint64_t seed = 1) : m_Stream(seed) {}
    void Seed(uint64_t seed) { m_Stream.Seed(seed); }
    int NextFace() override { return m_Stream.Range(1, 7); }
    RandomStream::State GetState() const { return m_Stream.GetState(); }
    void SetState(const RandomStream::State& state) { m_Stream.SetState(state); }

private:
    RandomStream m_Stream;
};

}  // namespace Kestrune::Rules
