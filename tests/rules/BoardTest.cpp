/*
 * Checks the board's mapping between a colour's progress and the numbered cells, in both
 * directions. Squares 1 to 51 run along the shared ring and 52 to 57 up the colour's own home
 * column, while 0 and 58 have no cell. The last test settles which cells are safe and which can
 * hold a bomb.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/Board.h"

namespace Kestrune::Rules {
namespace {

TEST(BoardTest, EachColourWalksTheRingFromItsStartThenItsOwnHomeColumn) {
    const Board board;
    // Blue's squares 14, 27 and 40 are the cells where Red, Green and Yellow start, so the starts
    // lie 13 squares apart.
    struct Case {
        PlayerColor Color;
        int Squares;
        int Cell;
    } cases[] = {
        {PlayerColor::Blue, 1, 202},  {PlayerColor::Red, 1, 92},     {PlayerColor::Green, 1, 24},
        {PlayerColor::Yellow, 1, 134}, {PlayerColor::Blue, 14, 92},  {PlayerColor::Blue, 27, 24},
        {PlayerColor::Blue, 40, 134}, {PlayerColor::Blue, 51, 218},  {PlayerColor::Red, 51, 106},
        {PlayerColor::Green, 51, 8},  {PlayerColor::Yellow, 51, 120}, {PlayerColor::Blue, 57, 128},
        {PlayerColor::Red, 57, 112},  {PlayerColor::Green, 57, 98},  {PlayerColor::Yellow, 57, 114},
        {PlayerColor::Blue, 0, 0},    {PlayerColor::Blue, 58, 0},
    };
    for (const auto& c : cases) {
        // Squares stay below 100, so the last two digits are the squares and the rest is the
        // colour's number.
        SCOPED_TRACE(static_cast<int>(c.Color) * 100 + c.Squares);
        EXPECT_EQ(board.CellAt(c.Color, c.Squares), c.Cell);
        // Cell 0 means no cell. Squares 0 and 58 both give it, so there is no way back to check.
        if (c.Cell) {
            EXPECT_EQ(board.SquaresOf(c.Color, c.Cell), c.Squares);
        }
    }
}

TEST(BoardTest, AColourNeverVisitsTheCellBeforeItsStartAndNoOtherEntersItsHomeColumn) {
    const Board board;
    // Indexed by the colour's number, as the loop below casts it.
    const int skipped[] = {217, 91, 9, 135};
    std::set<int> homes;
    for (int c = 0; c < 4; ++c) {
        const auto color = static_cast<PlayerColor>(c);
        EXPECT_EQ(board.SquaresOf(color, skipped[c]), 0);
        for (int other = 0; other < 4; ++other) {
            if (other != c) {
                EXPECT_NE(board.SquaresOf(static_cast<PlayerColor>(other), skipped[c]), 0);
            }
        }
        for (int k = 52; k <= Board::PathLength; ++k) homes.insert(board.CellAt(color, k));
    }
    // Four colours with six cells each, 52 to 57; a shared cell would make the set smaller.
    EXPECT_EQ(homes.size(), 24u);
    for (int cell : homes)
        EXPECT_EQ(std::count(Board::Ring().begin(), Board::Ring().end(), cell), 0) << cell;
}

TEST(BoardTest, StartsAndTheEighthSquaresAreSafeAndBombsLieOnlyOnTheOtherRingCells) {
    const Board board;
    for (int cell : {202, 123, 92, 37, 24, 103, 134, 189}) {
        EXPECT_TRUE(board.IsSafe(cell)) << cell;
        EXPECT_FALSE(board.AllowsBomb(cell)) << cell;
    }
    // Cell 217 is the one Blue never enters, but the other colours do, so it can hold a bomb.
    for (int cell : {187, 126, 217, 106}) {
        EXPECT_FALSE(board.IsSafe(cell)) << cell;
        EXPECT_TRUE(board.AllowsBomb(cell)) << cell;
    }
    EXPECT_FALSE(board.AllowsBomb(128));  // a home column cell
    EXPECT_EQ(board.BombCells().size(), static_cast<size_t>(Board::RingLength) - board.SafeCells().size());
}

}  // namespace
}  // namespace Kestrune::Rules
