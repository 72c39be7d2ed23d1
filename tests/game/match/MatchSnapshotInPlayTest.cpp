#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "game/persistence/MatchSnapshotStore.h"

namespace Kestrune {
namespace {

using DataPersistence::MatchSnapshot;
using DataPersistence::MatchSnapshotStore;
using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;

using SnapshotInPlayTest = TestSupport::MatchFixture;

// What the store holds now, read as the next start would read it.
MatchSnapshot Stored() {
    auto s = MatchSnapshotStore::Load();
    EXPECT_TRUE(s);
    return s ? *s : MatchSnapshot{};
}

const MatchSnapshot::Seat& SeatIn(const MatchSnapshot& s, PlayerId id) {
    for (const auto& seat : s.Seats)
        if (seat.Id == id) return seat;
    ADD_FAILURE() << "no seat " << static_cast<int>(id);
    return s.Seats.front();
}

TEST_F(SnapshotInPlayTest, EachResolvedMoveIsWrittenWithTheTurnItLeadsTo) {
    Start(GameType::Local, PlayersCount::Two);
    // The match is written from its first turn.
    MatchSnapshot s = Stored();
    EXPECT_EQ(s.Seats.size(), 2u);
    EXPECT_EQ(s.Turn, PlayerId::One);
    EXPECT_FALSE(s.FeePaid);

    Roll(PlayerId::One, 6);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    s = Stored();
    EXPECT_EQ(s.Turn, PlayerId::One);  // the bonus of the six
    EXPECT_TRUE(s.ExtraTurnPending);
    EXPECT_EQ(SeatIn(s, PlayerId::One).Pieces[0].Cell, 1);
    EXPECT_EQ(SeatIn(s, PlayerId::One).Dice.Sixes(), 1);
    EXPECT_EQ(SeatIn(s, PlayerId::One).Dice.Total(), 1);

    Roll(PlayerId::One, 4);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    s = Stored();
    EXPECT_EQ(s.Turn, PlayerId::Three);
    EXPECT_FALSE(s.ExtraTurnPending);
    EXPECT_EQ(SeatIn(s, PlayerId::One).Pieces[0].Cell, 5);
    EXPECT_EQ(SeatIn(s, PlayerId::Three).Pieces, (std::array<MatchSnapshot::PieceState, 4>{}));
    EXPECT_GT(s.ClockSeconds, 0);
    // The dice go on from where the snapshot says.
    EXPECT_EQ(s.DiceRandom, MatchState::Get().Die.GetState());
}

TEST_F(SnapshotInPlayTest, AMatchAgainstBotsIsWrittenWithItsFeePaidAndItsBots) {
    Start(GameType::WithBot, PlayersCount::Four);
    const MatchSnapshot s = Stored();
    ASSERT_EQ(s.Seats.size(), 4u);
    EXPECT_TRUE(s.FeePaid);
    EXPECT_FALSE(SeatIn(s, PlayerId::One).Bot);
    EXPECT_TRUE(SeatIn(s, PlayerId::Two).Bot);
    // Against bots the first roll is a forced six.
    EXPECT_TRUE(SeatIn(s, PlayerId::One).ForcedSixDue);
}

TEST_F(SnapshotInPlayTest, BattlePiecesAreWrittenCarryingTheirBombs) {
    StartMatch(GameType::WithBot, PlayersCount::Two, Enums::GameMode::Battle, Enums::PlayerColor::Blue, 11);
    const MatchSnapshot s = Stored();
    EXPECT_EQ(s.Mode, Enums::GameMode::Battle);
    for (const auto& seat : s.Seats)
        for (const auto& piece : seat.Pieces) EXPECT_EQ(piece.Bomb, MatchSnapshot::BombState::Carried);
}

}  // namespace
}  // namespace Kestrune
