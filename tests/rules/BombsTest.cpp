/*
 * Plays battle matches of four seats to see when bombs are armed, laid and set off. Each test
 * places pieces and bombs by hand, fixes the roll, moves, and then reads both the events and the
 * state of the pieces. Bombs are stored by their owner's squares, while events name board cells,
 * so the tests convert between the two.
 */
#include "RulesFixture.h"

namespace Kestrune::Rules::Test {
namespace {

using Kind = MatchEvent::Kind;

class BombsTest : public RulesFixture {
protected:
    // Tests also call this inside their loops, to begin each case with a new match.
    void SetUp() override { Begin(4, GameType::WithBot, GameMode::Battle); }
    // `seat` lays its piece's bomb on the cell `squares` along its own path.
    void Lay(PlayerId seat, int piece, int squares) {
        PieceState& p = At(seat, piece);
        p.Bomb = BombState::Laid;
        // Despite its name this holds squares along the owner's path. To lay a bomb where another
        // colour passes, the caller first turns the cell into the owner's squares with SquaresOf.
        p.BombCell = squares;
        // Each bomb gets a higher number than the one before, which keeps the order of laying.
        p.LaidOrder = ++Match.BombsLaid;
    }
};

TEST_F(BombsTest, ABotArmsAndLaysWhereItStopsAndSeatOneLaysOnceItsMoveIsOver) {
    // Seat One lays at another moment than the bot, but the end result must be the same.
    for (PlayerId seat : {PlayerId::Two, PlayerId::One}) {
        SCOPED_TRACE(static_cast<int>(seat));
        SetUp();
        Put(seat, 0, 3);
        Put(seat, 1, 20);
        RollFor(seat, 2);
        Events = Match.Arm(seat, {0, 1, 2, 3});
        ASSERT_EQ(Of(Kind::Arm).size(), 1u);
        EXPECT_EQ(Of(Kind::Arm)[0].Pieces, (std::vector<int>{0, 1, 2, 3}));
        MoveNow(0);
        const auto lays = Of(Kind::Lay);
        ASSERT_EQ(lays.size(), 1u);  // the pieces that did not move put theirs away
        // The piece went from 3 to 5. The event gives the board cell, the piece its own count of
        // squares.
        EXPECT_EQ(lays[0].Cell, Match.CellOf(seat, 5));
        EXPECT_EQ(At(seat, 0).Bomb, BombState::Laid);
        EXPECT_EQ(At(seat, 0).BombCell, 5);
        EXPECT_EQ(At(seat, 1).Bomb, BombState::Carried);
        // A laid bomb is spent: arming again shows only the others.
        RollFor(seat, 1);
        Events = Match.Arm(seat, {0, 1});
        EXPECT_EQ(Of(Kind::Arm)[0].Pieces, (std::vector<int>{1}));
    }
}

TEST_F(BombsTest, AnEnemysBombSendsTheMoverHomeAndItsOwnDoesNot) {
    struct Case {
        const char* Name;
        PlayerId Owner;
        bool Explodes;
    } cases[] = {{"an enemy's bomb", PlayerId::Three, true}, {"its own bomb", PlayerId::Two, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        const int cell = Match.CellOf(PlayerId::Two, 12);
        // The same cell in the owner's count; when seat Two is the owner, this gives 12 again.
        Lay(c.Owner, 1, Match.Cells.SquaresOf(Match.SeatOf(c.Owner).Color, cell));
        Put(PlayerId::Two, 0, 8);
        RollFor(PlayerId::Two, 4);
        MoveNow(0);
        const auto blasts = Of(Kind::Explode);
        ASSERT_EQ(blasts.size(), c.Explodes ? 1u : 0u);
        EXPECT_EQ(At(PlayerId::Two, 0).Squares, c.Explodes ? 0 : 12);
        // An explosion uses up the bomb, while one passed over by its owner's piece stays laid.
        EXPECT_EQ(At(c.Owner, 1).Bomb, c.Explodes ? BombState::None : BombState::Laid);
        if (c.Explodes) {
            EXPECT_EQ(blasts[0].Other, PlayerId::Three);
            EXPECT_EQ(blasts[0].Cell, cell);
            EXPECT_EQ(NextTurn(), PlayerId::Three);  // no extra roll for being blown up
        }
    }
}

TEST_F(BombsTest, OfTwoBombsOnACellTheFirstInSeatOrderDecidesAndShieldsTheOther) {
    // The mover goes from 7 to 10 and meets its own bomb and that of seat Four. Its own is the one
    // that decides, so nothing explodes.
    const int cell = Match.CellOf(PlayerId::Three, 10);
    Lay(PlayerId::Four, 2, Match.Cells.SquaresOf(PlayerColor::Yellow, cell));
    Lay(PlayerId::Three, 0, 10);  // laid later, but seat Three comes first
    Put(PlayerId::Three, 1, 7);
    RollFor(PlayerId::Three, 3);
    MoveNow(1);
    EXPECT_TRUE(Of(Kind::Explode).empty());
    EXPECT_EQ(Match.BombOn(cell), (PieceRef{PlayerId::Three, 0}));
    // The two queries can name different bombs on one cell: BombOn gives the deciding one,
    // BombSeenOn here the other.
    EXPECT_EQ(Match.BombSeenOn(cell), (PieceRef{PlayerId::Four, 2}));
}

TEST_F(BombsTest, ASeatOneMoverBlownHomeLaysItsArmedBombOnItsStart) {
    Lay(PlayerId::Two, 0, Match.Cells.SquaresOf(PlayerColor::Red, Match.CellOf(PlayerId::One, 6)));
    Put(PlayerId::One, 0, 2);
    RollFor(PlayerId::One, 4);
    Events = Match.Arm(PlayerId::One, {0});
    MoveNow(0);
    ASSERT_EQ(Of(Kind::Explode).size(), 1u);
    ASSERT_EQ(Of(Kind::Lay).size(), 1u);
    // The move ended on square 6 with the blast, which put the piece back at 0, where there is no
    // cell to lay on. The bomb therefore goes to square 1.
    EXPECT_EQ(Of(Kind::Lay)[0].Cell, Match.CellOf(PlayerId::One, 1));
}

}  // namespace
}  // namespace Kestrune::Rules::Test
