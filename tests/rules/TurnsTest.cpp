#include "RulesFixture.h"

#include "rules/RewardTable.h"

namespace Kestrune::Rules::Test {
namespace {

using Kind = MatchEvent::Kind;

class TurnsTest : public RulesFixture {};

TEST_F(TurnsTest, ASixGivesOneFreeTurnAndASecondSixPassesTheTurnOn) {
    struct Step {
        int Roll;
        PlayerId Next;
    };
    const Step steps[] = {{6, PlayerId::One}, {6, PlayerId::Three}, {3, PlayerId::One}, {6, PlayerId::One},
                          {2, PlayerId::Three}};
    Begin(2);
    Put(PlayerId::One, 0, 10);
    Put(PlayerId::Three, 0, 10);
    for (const Step& s : steps) {
        Events = Match.Roll(s.Roll);
        if (Match.AwaitingMove) Events = Match.Move(Match.MovablePieces().back());
        EXPECT_EQ(NextTurn(), s.Next) << "after a " << s.Roll;
    }
}

TEST_F(TurnsTest, APieceBroughtHomeEarnsAnotherRollUnlessItCameWithASix) {
    Begin(2);
    Put(PlayerId::One, 0, 54);
    Put(PlayerId::One, 1, 10);
    RollFor(PlayerId::One, 3);
    MoveNow(0);
    EXPECT_EQ(Of(Kind::Home).size(), 1u);
    EXPECT_EQ(NextTurn(), PlayerId::One);
    // Home with a six: the six's own free turn, and the homecoming's roll owed after it.
    Put(PlayerId::One, 1, 51);
    RollFor(PlayerId::One, 6);
    MoveNow(1);
    EXPECT_EQ(NextTurn(), PlayerId::One);
    Events = Match.Roll(5);  // nothing to move with a five
    EXPECT_EQ(Of(Kind::NothingToMove).size(), 1u);
    EXPECT_EQ(NextTurn(), PlayerId::One);
    Events = Match.Roll(5);
    EXPECT_EQ(NextTurn(), PlayerId::Three);
}

TEST_F(TurnsTest, AgainstBotsTheFirstRollIsASixAndThreeEmptyRollsEarnOneSixAMatch) {
    Begin(2, GameType::WithBot);
    ASSERT_EQ(Events.size(), 1u);
    EXPECT_TRUE(Events[0].ForcedSix);
    Events = Match.Roll(2);
    EXPECT_EQ(Of(Kind::Roll)[0].Value, 6);
    Events = Match.Move(0);
    // Seat Three rolls nothing three times; its fourth turn shows a six whatever the die says.
    for (int empty = 0; empty < 3; ++empty) {
        ASSERT_EQ(Match.CurrentSeat().Id, PlayerId::One);
        Events = Match.Roll(1);
        Events = Match.Move(0);
        ASSERT_EQ(NextTurn(), PlayerId::Three);
        EXPECT_FALSE(Events.back().ForcedSix);
        Events = Match.Roll(2);
        ASSERT_EQ(Of(Kind::NothingToMove).size(), 1u);
    }
    Events = Match.Roll(1);
    Events = Match.Move(0);
    EXPECT_TRUE(Events.back().ForcedSix);
    Events = Match.Roll(3);
    EXPECT_EQ(Of(Kind::Roll)[0].Value, 6);
    Events = Match.Move(0);
    Events = Match.Roll(4);
    Events = Match.Move(0);
    // Once per match: its skipped rolls still count three, but the next turn shows what it rolls.
    Events = Match.Roll(1);
    Events = Match.Move(0);
    ASSERT_EQ(NextTurn(), PlayerId::Three);
    EXPECT_FALSE(Events.back().ForcedSix);
    EXPECT_GT(Match.SeatOf(PlayerId::Three).SkipTurns, 2);
}

TEST_F(TurnsTest, TheLastPieceHomeEndsTheMatchAndTheSeatsRankByScore) {
    Begin(4);
    for (int i = 0; i < 3; ++i) Put(PlayerId::Two, i, 57);
    Put(PlayerId::Two, 3, 55);
    Put(PlayerId::One, 0, 30);   // 29
    Put(PlayerId::Three, 0, 30); // 29, seat order breaks the tie
    Put(PlayerId::Four, 0, 1);   // 0
    RollFor(PlayerId::Two, 2);
    MoveNow(3);
    ASSERT_EQ(Of(Kind::End).size(), 1u);
    EXPECT_TRUE(Match.Over);
    EXPECT_EQ(Match.Winner, PlayerId::Two);
    EXPECT_EQ(Match.Ranking(), (std::vector<PlayerId>{PlayerId::Two, PlayerId::One, PlayerId::Three, PlayerId::Four}));
    const auto rewards = RewardTable::Of(Match);
    const std::vector<std::pair<PlayerId, int>> expected{
        {PlayerId::Two, 400}, {PlayerId::One, 200}, {PlayerId::Three, 100}, {PlayerId::Four, 40}};
    EXPECT_EQ(rewards, expected);
    EXPECT_THROW(Match.Roll(3), std::logic_error);
}

TEST_F(TurnsTest, StepsOutOfOrderAreRefusedSayingWhy) {
    Begin(2);
    EXPECT_THROW(Match.Move(0), std::logic_error);  // nothing rolled
    Events = Match.Roll(6);
    EXPECT_THROW(Match.Roll(6), std::logic_error);  // a piece is to move
    EXPECT_THROW(Match.Move(4), std::logic_error);
    EXPECT_THROW(Match.Roll(7), std::logic_error);
    Put(PlayerId::One, 1, 57);
    EXPECT_THROW(Match.Move(1), std::logic_error);  // home already
}

}  // namespace
}  // namespace Kestrune::Rules::Test
