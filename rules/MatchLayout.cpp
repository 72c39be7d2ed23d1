/*
 * Edits single pieces and their bombs directly in a match, without running a turn or producing
 * events.
 */
#include "rules/MatchLayout.h"

#include <algorithm>

namespace Kestrune::Rules {
namespace {

PieceState& Of(MatchState& match, PieceRef ref) { return const_cast<PieceState&>(match.PieceOf(ref)); }

}  // namespace

void MatchLayout::Place(MatchState& match, PieceRef piece, int squares) {
    Of(match, piece).Squares = std::clamp(squares, 0, Board::PathLength);
}

void MatchLayout::PutAway(MatchState& match, PieceRef piece) {
    PieceState& p = Of(match, piece);
    // Only an armed bomb changes, so a laid or spent one cannot return to the piece.
    if (p.Bomb == BombState::Armed) p.Bomb = BombState::Carried;
}

bool MatchLayout::Lay(MatchState& match, PieceRef piece, int squares) {
    PieceState& p = Of(match, piece);
    if (p.Bomb != BombState::Carried && p.Bomb != BombState::Armed) return false;
    p.Bomb = BombState::Laid;
    // BombCell holds squares along the owner's path, not a board cell number; the lower bound of 1
    // keeps it apart from the 0 that Spend writes.
    p.BombCell = std::clamp(squares, 1, Board::PathLength);
    p.LaidOrder = ++match.BombsLaid;
    return true;
}

void MatchLayout::Spend(MatchState& match, PieceRef piece) {
    PieceState& p = Of(match, piece);
    p.Bomb = BombState::None;
    p.BombCell = 0;
    p.LaidOrder = 0;
}

}  // namespace Kestrune::Rules
