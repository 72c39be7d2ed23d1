#include <gtest/gtest.h>

#include <functional>

#include "MatchFixture.h"
#include "game/common/Constants.h"
#include "game/match/MatchResume.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/persistence/MatchSnapshotStore.h"

namespace Kestrune {
namespace {

using DataPersistence::MatchSnapshot;
using DataPersistence::MatchSnapshotStore;
using DataPersistence::SaveData;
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

TEST_F(SnapshotInPlayTest, AMatchAgainstBotsIsWrittenWithItsBotsAndWhetherItsFeeWasTaken) {
    // Paid through the set-up popup's payment; a development start of the scene pays nothing.
    SaveData::State().Currency.Coins = 500;
    GameManager::SetGameType(GameType::WithBot);
    ASSERT_TRUE(GameStartHandler::PayEntryFee());
    Start(GameType::WithBot, PlayersCount::Four);
    EXPECT_TRUE(Stored().FeePaid);
    Start(GameType::WithBot, PlayersCount::Four);
    EXPECT_FALSE(Stored().FeePaid) << "the closed match scene took the paid fee with it";
    EXPECT_EQ(SaveData::State().Currency.Coins, 500 - Constants::EntryFee);

    const MatchSnapshot s = Stored();
    ASSERT_EQ(s.Seats.size(), 4u);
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

// Resumes `s` in a new engine, as the start screen's "Resume match" does, and returns the
// snapshot the resumed match writes as it gives the turn again.
MatchSnapshot ResumeIn(const MatchSnapshot& s,
                       const std::function<void(Enums::GameType, Enums::PlayersCount, Enums::GameMode, std::any)>& start) {
    start(s.Type, s.Count, s.Mode, MatchResume::Request(s));
    EXPECT_FALSE(MatchResume::Pending());
    MatchSnapshot back = Stored();
    EXPECT_NEAR(back.ClockSeconds, s.ClockSeconds, 1e-6);
    back.ClockSeconds = s.ClockSeconds;
    return back;
}

TEST_F(SnapshotInPlayTest, AResumedMatchStandsAsItWasAndGoesOnTheSame) {
    auto start = [this](Enums::GameType type, Enums::PlayersCount count, Enums::GameMode mode, std::any resume) {
        StartMatch(type, count, mode, Enums::PlayerColor::Blue, 11, std::move(resume));
    };
    Start(GameType::Local, PlayersCount::Two);
    Roll(PlayerId::One, 6);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Roll(PlayerId::One, 5);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    const MatchSnapshot before = Stored();
    ASSERT_EQ(before.Turn, PlayerId::Three);

    EXPECT_EQ(ResumeIn(before, start), before);
    EXPECT_EQ(PieceOf(PlayerId::One, 0)->GetSquaresMoved(), 6);
    EXPECT_EQ(m_Turns.back().seat, PlayerId::Three);
    // The die of the resumed match rolls on from the same state as the stopped one.
    EXPECT_EQ(MatchState::Get().Die.GetState(), before.DiceRandom);
}

TEST_F(SnapshotInPlayTest, EveryKindOfStateIsLaidOutAgainOnResume) {
    auto start = [this](Enums::GameType type, Enums::PlayersCount count, Enums::GameMode mode, std::any resume) {
        StartMatch(type, count, mode, Enums::PlayerColor::Blue, 11, std::move(resume));
    };
    StartMatch(GameType::Local, PlayersCount::Two, Enums::GameMode::Battle, Enums::PlayerColor::Blue, 11);
    MatchSnapshot s = Stored();
    auto& one = s.Seats[0];
    auto& three = s.Seats[1];
    ASSERT_EQ(three.Id, PlayerId::Three);
    one.Pieces[1] = {10, MatchSnapshot::BombState::Carried};
    one.Pieces[2] = {20, MatchSnapshot::BombState::Laid, 15};
    one.Pieces[3] = {MatchSnapshot::PathLength, MatchSnapshot::BombState::None};
    three.Pieces[0] = {33, MatchSnapshot::BombState::None};  // its bomb went off
    three.SkipTurns = 3;
    three.ForcedSixDue = true;
    three.FreeTurnTaken = true;
    s.Turn = PlayerId::Three;
    s.ExtraTurnPending = true;
    s.ClockSeconds = 95.5;
    ASSERT_NO_THROW(MatchSnapshot::Validate(s));
    StopGame();

    MatchSnapshot back = ResumeIn(s, start);
    // Scores follow from the pieces.
    for (auto& seat : back.Seats) seat.Score = 0;
    for (auto& seat : s.Seats) seat.Score = 0;
    EXPECT_EQ(back, s);
    EXPECT_EQ(PieceOf(PlayerId::One, 2)->GetSquaresMoved(), 20);
    EXPECT_EQ(Seat(PlayerId::One)->GetPieces().size(), 3u);  // one is home
    ASSERT_FALSE(m_Turns.empty());
    EXPECT_EQ(m_Turns.back().seat, PlayerId::Three);
    EXPECT_TRUE(m_Turns.back().forced);
}

}  // namespace
}  // namespace Kestrune
