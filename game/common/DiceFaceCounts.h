#pragma once
#include <array>

namespace Kestrune {

// How a roll got its face: the die's own draw, the turn rule's forced six, or a face the player
// chose after an advertisement.
enum class DiceRollKind { Random, ForcedSix, Chosen };

// One seat's rolls by face, the die's own draws apart from the sixes the turn rule forced and
// the faces chosen; only the first say anything about the die. Counts stop at the int limit.
struct DiceFaceCounts {
    std::array<int, 6> Random{};
    int ForcedSixes = 0;
    std::array<int, 6> Chosen{};

    // Faces outside 1-6 are not counted.
    void Add(int face, DiceRollKind kind);
    void Add(const DiceFaceCounts& other);
    int RandomTotal() const;
    int ChosenTotal() const;
    int Total() const;
    // Every six shown, however it came.
    int Sixes() const;
    bool Empty() const { return Total() == 0; }

    bool operator==(const DiceFaceCounts&) const = default;
};

}  // namespace Kestrune
