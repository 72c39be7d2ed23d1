/*
 * Derives a seat's finish and score from its pieces' squares alone, so neither can fall out of
 * step with them.
 */
#include "rules/SeatState.h"

#include "rules/Board.h"

namespace Kestrune::Rules {

bool SeatState::IsOutOfPieces() const {
    for (const auto& p : Piece)
        if (p.Squares < Board::PathLength) return false;
    return true;
}

int SeatState::Score() const {
    int score = 0;
    for (const auto& p : Piece) score += p.Squares > 1 ? p.Squares - 1 : 0;
    return score;
}

}  // namespace Kestrune::Rules
