#pragma once
#include "rules/Enums.h"

namespace Kestrune::Rules {

// A piece by its seat and number (0-3).
struct PieceRef {
    PlayerId Seat = PlayerId::One;
    int Piece = 0;
    bool operator==(const PieceRef&) const = default;
};

}  // namespace Kestrune::Rules
