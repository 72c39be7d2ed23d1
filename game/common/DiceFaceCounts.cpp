/*
 * Tallies dice rolls by face and origin, with every addition going through a capped sum, so that
 * long-running counts stick at INT_MAX instead of wrapping negative.
 */
#include "game/common/DiceFaceCounts.h"

#include <climits>
#include <cstddef>
#include <numeric>

namespace Kestrune {
namespace {

void Raise(int& count, int by) {
    // Compares before adding, since the sum itself could overflow: at INT_MAX - 1, adding 3 finds
    // room for 1 and gives INT_MAX. Counts must not be negative, or the subtraction overflows.
    count = by > INT_MAX - count ? INT_MAX : count + by;
}

int Sum(const std::array<int, 6>& faces) {
    // The 0LL start makes the running total a long long, wide enough for six full ints.
    long long total = std::accumulate(faces.begin(), faces.end(), 0LL);
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

}  // namespace

void DiceFaceCounts::Add(int face, DiceRollKind kind) {
    if (face < 1 || face > 6) return;
    switch (kind) {
        case DiceRollKind::Random:
            Raise(Random[face - 1], 1);
            break;
        case DiceRollKind::ForcedSix:
            // The face passed is not used here beyond the range check.
            Raise(ForcedSixes, 1);
            break;
        case DiceRollKind::Chosen:
            Raise(Chosen[face - 1], 1);
            break;
    }
}

void DiceFaceCounts::Add(const DiceFaceCounts& other) {
    for (std::size_t i = 0; i < 6; ++i) {
        Raise(Random[i], other.Random[i]);
        Raise(Chosen[i], other.Chosen[i]);
    }
    Raise(ForcedSixes, other.ForcedSixes);
}

int DiceFaceCounts::RandomTotal() const {
    return Sum(Random);
}
int DiceFaceCounts::ChosenTotal() const {
    return Sum(Chosen);
}

int DiceFaceCounts::Total() const {
    int total = RandomTotal();
    Raise(total, ForcedSixes);
    Raise(total, ChosenTotal());
    return total;
}

int DiceFaceCounts::Sixes() const {
    int sixes = Random[5];
    Raise(sixes, ForcedSixes);
    Raise(sixes, Chosen[5]);
    return sixes;
}

}  // namespace Kestrune
