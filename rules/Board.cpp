/*
 * Builds each colour's path from one shared ring and a home column, and answers lookups between
 * squares moved and cell numbers. The paths are filled once in the constructor and read by CellAt
 * and SquaresOf, which undo each other for squares 1 to 57. Cell 0 stands for no cell throughout.
 */
#include "rules/Board.h"

#include <algorithm>

namespace Kestrune::Rules {
namespace {

// The home column (positions 51-56) of each colour.
constexpr std::array<std::array<int, Board::HomeColumnLength>, 4> HomeColumn{{
    {203, 188, 173, 158, 143, 128},
    {107, 108, 109, 110, 111, 112},
    {23, 38, 53, 68, 83, 98},
    {119, 118, 117, 116, 115, 114},
}};

bool Contains(const std::vector<int>& cells, int cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Keeps ring order, which matters because the defaulted board comparison compares the cell lists
// element by element.
std::vector<int> RingWithout(const std::vector<int>& safe) {
    std::vector<int> out;
    for (int cell : Board::Ring())
        if (!Contains(safe, cell)) out.push_back(cell);
    return out;
}

}  // namespace

const std::array<int, Board::RingLength>& Board::Ring() {
    static constexpr std::array<int, RingLength> ring{
        202, 187, 172, 157, 142, 126, 125, 124, 123, 122, 121, 106, 91, 92,  93,  94,  95,  96,
        82,  67,  52,  37,  22,  7,   8,   9,   24,  39,  54,  69,  84,  100, 101, 102, 103, 104,
        105, 120, 135, 134, 133, 132, 131, 130, 144, 159, 174, 189, 204, 219, 218, 217};
    return ring;
}

// Each colour enters the ring 13 cells after the one before. Red (1) starts at index 13, cell 92,
// and runs 51 cells to index 63 % 52 = 11, cell 106; it skips cell 91 and turns into its home
// column at 107.
std::array<int, Board::PathLength> Board::StandardPath(PlayerColor color) {
    const int c = static_cast<int>(color) & 3;
    std::array<int, PathLength> path{};
    // Every ring cell but the one just before the colour's own start, then its home column.
    for (int i = 0; i < RingLength - 1; ++i)
        path[static_cast<size_t>(i)] = Ring()[static_cast<size_t>((i + ColourOffset * c) % RingLength)];
    for (int i = 0; i < HomeColumnLength; ++i)
        path[static_cast<size_t>(RingLength - 1 + i)] = HomeColumn[static_cast<size_t>(c)][static_cast<size_t>(i)];
    return path;
}

std::vector<int> Board::StandardSafeCells() {
    std::vector<int> safe;
    for (int c = 0; c < 4; ++c) {
        const auto path = StandardPath(static_cast<PlayerColor>(c));
        safe.push_back(path[0]);
        // Index 8 is the ninth square, as index 0 is already one square out of the yard: cell 123
        // for Blue.
        safe.push_back(path[8]);
    }
    return safe;
}

Board::Board() : Board(StandardSafeCells(), RingWithout(StandardSafeCells())) {}

// Custom cell lists change only where pieces are safe and bombs allowed; the paths stay standard.
Board::Board(std::vector<int> safeCells, std::vector<int> bombCells)
    : m_Safe(std::move(safeCells)), m_BombCells(std::move(bombCells)) {
    for (int c = 0; c < 4; ++c) m_Paths[static_cast<size_t>(c)] = StandardPath(static_cast<PlayerColor>(c));
}

int Board::CellAt(PlayerColor color, int squares) const {
    if (squares < 1 || squares > PathLength) return 0;
    return m_Paths[static_cast<size_t>(color) & 3][static_cast<size_t>(squares - 1)];
}

int Board::SquaresOf(PlayerColor color, int cell) const {
    const auto& path = m_Paths[static_cast<size_t>(color) & 3];
    for (int k = 1; k <= PathLength; ++k)
        if (path[static_cast<size_t>(k - 1)] == cell) return k;
    return 0;
}

// The zero test keeps a yard piece, whose CellAt is 0, from counting as safe whatever the list
// holds.
bool Board::IsSafe(int cell) const { return cell != 0 && Contains(m_Safe, cell); }
bool Board::AllowsBomb(int cell) const { return cell != 0 && Contains(m_BombCells, cell); }

}  // namespace Kestrune::Rules
