#pragma once
#include <vector>

#include "rules/Enums.h"

namespace Kestrune::Rules {

// One thing the rules decided, in the order the match tells it.
struct MatchEvent {
    enum class Kind { Turn, Roll, NothingToMove, Move, Capture, Home, Arm, Lay, Explode, End };
    Kind What = Kind::Turn;
    PlayerId Seat = PlayerId::One;
    int Piece = -1;
    // Roll: the face; Move: squares before and after; Turn: whether the die was set to six.
    int Value = 0;
    int From = 0;
    int To = 0;
    int Cell = 0;
    bool ForcedSix = false;
    // Capture: the victim; Explode: the bomb's owner (the victim is Seat/Piece).
    PlayerId Other = PlayerId::One;
    int OtherPiece = -1;
    // Arm: the pieces now showing their bombs.
    std::vector<int> Pieces;
    bool operator==(const MatchEvent&) const = default;
};

using MatchEvents = std::vector<MatchEvent>;

}  // namespace Kestrune::Rules
