#pragma once

namespace Kestrune::Rules {

// A Battle piece carries its bomb hidden, shows it armed for a move, and lays it once; None is
// a bomb spent (or a Classic piece, which has none to use).
enum class BombState { None, Carried, Armed, Laid };

// One piece: squares moved (0 yard, 1-56 on path position k - 1, 57 home) and its bomb.
struct PieceState {
    int Squares = 0;
    BombState Bomb = BombState::None;
    // Squares along the owner's path of the cell a laid bomb lies on.
    int BombCell = 0;
    // When it was laid, counting from the match's first bomb: the earlier of two bombs on a
    // cell is the one a player sees.
    int LaidOrder = 0;
    bool operator==(const PieceState&) const = default;
};

}  // namespace Kestrune::Rules
