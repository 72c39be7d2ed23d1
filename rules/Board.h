#pragma once
#include <array>
#include <vector>

#include "rules/Enums.h"

namespace Kestrune::Rules {

// The 15 x 15 board as the rules see it: cells by their scene numbers (1-225), the shared ring
// of 52 cells, each colour's path of 57 cells (51 ring cells from its start, then its home
// column), the safe cells and the cells a bomb may be laid on.
class Board {
public:
    static constexpr int PathLength = 57;
    static constexpr int RingLength = 52;
    static constexpr int ColourOffset = 13;
    static constexpr int HomeColumnLength = 6;

    // The standard board: safe on every start cell and eight squares on; bombs on the other ring cells.
    Board();
    Board(std::vector<int> safeCells, std::vector<int> bombCells);

    static const std::array<int, RingLength>& Ring();
    static std::array<int, PathLength> StandardPath(PlayerColor color);
    static std::vector<int> StandardSafeCells();

    // The cell a piece of `color` stands on after `squares` squares; 0 in the yard or beyond home.
    int CellAt(PlayerColor color, int squares) const;
    // The squares a piece of `color` has moved when it stands on `cell`; 0 off its path.
    int SquaresOf(PlayerColor color, int cell) const;
    bool IsSafe(int cell) const;
    bool AllowsBomb(int cell) const;
    bool operator==(const Board&) const = default;
    const std::vector<int>& SafeCells() const { return m_Safe; }
    const std::vector<int>& BombCells() const { return m_BombCells; }

private:
    std::array<std::array<int, PathLength>, 4> m_Paths{};
    std::vector<int> m_Safe;
    std::vector<int> m_BombCells;
};

}  // namespace Kestrune::Rules
