#include "RulesFixture.h"
#include "rules/MatchLayout.h"
#include "rules/MatchStateText.h"

namespace Kestrune::Rules::Test {
namespace {

using Kind = MatchEvent::Kind;

class MatchLayoutTest : public RulesFixture {
protected:
    void SetUp() override { Begin(2, GameType::Local, GameMode::Battle); }
};

// A bomb laid by hand lies where it is put, after every bomb laid before it, and only a bomb
// still held can be laid; a laid bomb then goes off under an enemy's move as any other.
TEST_F(MatchLayoutTest, LayingABombByHand) {
    struct Case {
        const char* name;
        BombState before;
        bool lays;
    };
    const Case cases[] = {
        {"a carried bomb", BombState::Carried, true},
        {"an armed bomb", BombState::Armed, true},
        {"a bomb already laid", BombState::Laid, false},
        {"a bomb gone", BombState::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        At(PlayerId::Three, 1).Bomb = c.before;
        if (c.before == BombState::Laid) {
            At(PlayerId::Three, 1).BombCell = 30;
            At(PlayerId::Three, 1).LaidOrder = 1;
            Match.BombsLaid = 1;
        }
        MatchLayout::Lay(Match, {PlayerId::Three, 0}, 5);  // laid first
        EXPECT_EQ(MatchLayout::Lay(Match, {PlayerId::Three, 1}, 9), c.lays);
        const PieceState& p = At(PlayerId::Three, 1);
        if (c.lays) {
            EXPECT_EQ(p.Bomb, BombState::Laid);
            EXPECT_EQ(p.BombCell, 9);
            EXPECT_GT(p.LaidOrder, At(PlayerId::Three, 0).LaidOrder);
        } else {
            EXPECT_EQ(p.Bomb, c.before);
        }
    }
    // Seat One's piece moves onto the cell of seat Three's first bomb and is sent home.
    const int cell = Match.CellOf(PlayerId::Three, 5);
    const int squares = Match.Cells.SquaresOf(PlayerColor::Blue, cell);
    ASSERT_GT(squares, 2);
    MatchLayout::Place(Match, {PlayerId::One, 0}, squares - 2);
    RollFor(PlayerId::One, 2);
    MoveNow(0);
    ASSERT_EQ(Of(Kind::Explode).size(), 1u);
    EXPECT_EQ(Of(Kind::Explode)[0].OtherPiece, 0);
    EXPECT_EQ(At(PlayerId::One, 0).Squares, 0);
}

// Putting a shown bomb away and spending one change only that piece's bomb.
TEST_F(MatchLayoutTest, PuttingAwayAndSpending) {
    Match.Arm(PlayerId::One, {0, 1});
    MatchLayout::PutAway(Match, {PlayerId::One, 0});
    EXPECT_EQ(At(PlayerId::One, 0).Bomb, BombState::Carried);
    EXPECT_EQ(At(PlayerId::One, 1).Bomb, BombState::Armed);
    MatchLayout::Spend(Match, {PlayerId::One, 1});
    EXPECT_EQ(At(PlayerId::One, 1).Bomb, BombState::None);
    MatchLayout::PutAway(Match, {PlayerId::One, 1});
    EXPECT_EQ(At(PlayerId::One, 1).Bomb, BombState::None) << "nothing to put away";
    EXPECT_THROW(MatchLayout::Place(Match, {PlayerId::Two, 0}, 3), std::logic_error) << "seat Two does not play";
}

// A position between turns written as text reads back the same, to go on from.
TEST_F(MatchLayoutTest, APositionBetweenTurnsReadsBackAsWritten) {
    MatchLayout::Place(Match, {PlayerId::One, 0}, 12);
    MatchLayout::Place(Match, {PlayerId::Three, 2}, Board::PathLength);
    MatchLayout::Lay(Match, {PlayerId::Three, 1}, 20);
    Match.Arm(PlayerId::One, {0});
    Match.SeatOf(PlayerId::Three).SkipTurns = 2;
    Match.SeatOf(PlayerId::One).ForcedSixTaken = true;
    Match.TurnIndex = 1;
    Match.ExtraTurnTaken = true;
    Match.ForcedSixDue = true;
    Match.LastMoved = PieceRef{PlayerId::Three, 2};
    const MatchState back = MatchStateText::Read(nlohmann::json::parse(MatchStateText::Write(Match).dump()));
    EXPECT_EQ(back, Match);
}

}  // namespace
}  // namespace Kestrune::Rules::Test
