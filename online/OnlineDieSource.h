#pragma once
#include <cstdint>

#include "online/DiceDerivation.h"
#include "rules/DieSource.h"

namespace Kestrune::Online {

// The rules core's die of an online match: roll after roll of the derivation, counted from 0.
// A forced six is not drawn, so whoever plays the match asks only for the rolls it draws.
class OnlineDieSource : public Rules::DieSource {
public:
    explicit OnlineDieSource(DiceDerivation dice, uint64_t next = 0) : m_Dice(std::move(dice)), m_Next(next) {}
    int NextFace() override { return m_Dice.Face(m_Next++); }
    // The index the next roll draws (rolls drawn so far).
    uint64_t NextIndex() const { return m_Next; }

private:
    DiceDerivation m_Dice;
    uint64_t m_Next;
};

}  // namespace Kestrune::Online
