#pragma once
#include "rules/MatchState.h"
#include "rules/PieceRef.h"

namespace Kestrune::Rules {

// A position laid out by hand, outside a turn's steps: a resumed match, the tools' boards and
// the tests'. None of these is a move: nothing is captured, nothing goes off, no turn passes.
class MatchLayout {
public:
    // The piece stands after `squares` squares (0 the yard, Board::PathLength home).
    static void Place(MatchState& match, PieceRef piece, int squares);
    // The piece's shown bomb is put away again; any other bomb stays as it is.
    static void PutAway(MatchState& match, PieceRef piece);
    // The bomb the piece still holds lies after `squares` squares of its path, laid after every
    // bomb laid so far. False when it holds none.
    static bool Lay(MatchState& match, PieceRef piece, int squares);
    // The piece's bomb is gone (it went off before the break).
    static void Spend(MatchState& match, PieceRef piece);
};

}  // namespace Kestrune::Rules
