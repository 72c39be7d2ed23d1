/*
 * Checks which pieces a roll can move, where they land and when an enemy is sent home. Each test
 * begins a match, puts pieces on squares counted along their own colour's path, fixes the roll and
 * then reads the events and the pieces. Whose turn follows is checked too, since a capture earns
 * another roll.
 */
#include "RulesFixture.h"

namespace Kestrune::Rules::Test {
namespace {

using Kind = MatchEvent::Kind;

// Adds nothing to the fixture but its own name; the tests call Begin themselves because they
// differ in the number of seats.
class MovesTest : public RulesFixture {};

TEST_F(MovesTest, ARollMovesPiecesOutOfTheYardOnlyOnASixAndNeverBeyondHome) {
    // 54 + 3 = 57 is exactly home, while 54 + 4 = 58 is too far and leaves nothing to move. In the
    // last case 56 + 1 gets home, the pieces on 57 are done and the one in the yard needs a six.
    struct Case {
        const char* Name;
        std::vector<int> Squares;  // seat One's four pieces
        int Roll;
        std::vector<int> Movable;
    } cases[] = {
        {"all in the yard, a five", {0, 0, 0, 0}, 5, {}},
        {"all in the yard, a six", {0, 0, 0, 0}, 6, {0, 1, 2, 3}},
        {"one out, a three", {0, 10, 0, 0}, 3, {1}},
        {"exactly home", {54, 0, 0, 0}, 3, {0}},
        {"beyond home", {54, 0, 0, 0}, 4, {}},
        {"home pieces are out of play", {57, 57, 56, 0}, 1, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Begin(2);
        for (int i = 0; i < 4; ++i) Put(PlayerId::One, i, c.Squares[static_cast<size_t>(i)]);
        RollFor(PlayerId::One, c.Roll);
        EXPECT_EQ(Match.MovablePieces(), c.Movable);
        // Without a movable piece the match must not wait for a choice that nobody can make; it
        // reports NothingToMove instead.
        EXPECT_EQ(Match.AwaitingMove, !c.Movable.empty());
        EXPECT_EQ(Of(Kind::NothingToMove).size(), c.Movable.empty() ? 1u : 0u);
    }
}

TEST_F(MovesTest, ASixOutOfTheYardIsOneStepAndOtherRollsAreTheirCount) {
    Begin(2);
    RollFor(PlayerId::One, 6);
    MoveNow(2);
    ASSERT_EQ(Of(Kind::Move).size(), 1u);
    const MatchEvent move = Of(Kind::Move).front();
    EXPECT_EQ(move.From, 0);
    // The six is used up by leaving the yard: the piece stands on square 1, Blue's start, and not
    // on 6.
    EXPECT_EQ(move.To, 1);
    EXPECT_EQ(move.Cell, 202);
    Put(PlayerId::One, 2, 20);
    RollFor(PlayerId::One, 4);
    MoveNow(2);
    EXPECT_EQ(At(PlayerId::One, 2).Squares, 24);
}

// Seat One is Blue, seat Three Green (two seats); Blue's square 30 is Green's square 4 (cell 69).
TEST_F(MovesTest, ALoneEnemyOffASafeCellIsSentHomeAndPairsAndSafeCellsAreNot) {
    // 27 + 3 = 30 is Green's 4, and 24 + 3 = 27 is Green's start. In the last case Green stands on
    // 3, one cell short of where Blue stops, so passing or coming close captures nothing.
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Green;  // piece, squares
        int BlueFrom;
        int Roll;
        bool Captured;
    } cases[] = {
        {"a lone enemy", {{0, 4}}, 27, 3, true},
        {"a pair of one colour", {{0, 4}, {1, 4}}, 27, 3, false},
        {"a lone enemy on a safe cell (Green's start)", {{0, 1}}, 24, 3, false},
        {"an enemy on the cell before", {{0, 3}}, 27, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Begins anew for each case, so that no pieces are left over from the one before.
        Begin(2);
        for (auto [piece, squares] : c.Green) Put(PlayerId::Three, piece, squares);
        Put(PlayerId::One, 0, c.BlueFrom);
        RollFor(PlayerId::One, c.Roll);
        MoveNow(0);
        const auto captures = Of(Kind::Capture);
        ASSERT_EQ(captures.size(), c.Captured ? 1u : 0u);
        if (c.Captured) {
            EXPECT_EQ(captures[0].Other, PlayerId::Three);
            EXPECT_EQ(At(PlayerId::Three, captures[0].OtherPiece).Squares, 0);
            EXPECT_EQ(NextTurn(), PlayerId::One);  // a capture earns another roll
        } else {
            EXPECT_EQ(NextTurn(), PlayerId::Three);
        }
    }
}

TEST_F(MovesTest, TwoEnemiesOfTwoColoursOnOneCellAreSafeToo) {
    // Four seats, so that Red plays as well as Green and Blue.
    Begin(4);
    // Blue's square 30 is cell 69: Green's square 4 and Red's square 17.
    Put(PlayerId::Three, 0, 4);
    Put(PlayerId::Two, 0, Match.Cells.SquaresOf(PlayerColor::Red, 69));
    Put(PlayerId::One, 0, 27);
    RollFor(PlayerId::One, 3);
    MoveNow(0);
    // Neither enemy has a partner of its own colour, so it is the number of pieces on the cell
    // that protects them.
    EXPECT_TRUE(Of(Kind::Capture).empty());
    EXPECT_EQ(At(PlayerId::Two, 0).Squares, 17);
}

}  // namespace
}  // namespace Kestrune::Rules::Test
