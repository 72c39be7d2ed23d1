// The die's one source, the per-match counts by seat and kind, the fairness line, and the
// player's lifetime counts in the save record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "MatchFixture.h"
#include "game/match/DiceFairness.h"
#include "game/match/DiceSource.h"
#include "game/match/ManualRollHandler.h"
#include "game/match/MatchState.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune {
namespace {

using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using Faces = std::array<int, 6>;

TEST(DiceFairnessTest, TheLineForKnownCounts) {
    struct Case {
        const char* what;
        Faces faces;
        DiceFairness::Verdict verdict;
        const char* line;
    };
    const Case cases[] = {
        {"nothing rolled", {0, 0, 0, 0, 0, 0}, DiceFairness::Verdict::TooFewRolls, "too few rolls to judge"},
        {"59 rolls, however lopsided",
         {0, 0, 0, 0, 0, 59},
         DiceFairness::Verdict::TooFewRolls,
         "too few rolls to judge"},
        {"60 even rolls",
         {10, 10, 10, 10, 10, 10},
         DiceFairness::Verdict::Fair,
         "in line with a fair die (p = 1)"},
        {"a fair table of 600",
         {98, 105, 96, 101, 94, 106},
         DiceFairness::Verdict::Fair,
         "in line with a fair die (p = 0.95)"},
        {"uneven but plausible",
         {110, 82, 100, 108, 90, 110},
         DiceFairness::Verdict::Fair,
         "in line with a fair die (p = 0.23)"},
        // chi-square 16: p = 0.0068, still above the line
        {"loaded a little",
         {120, 80, 100, 100, 80, 120},
         DiceFairness::Verdict::Fair,
         "in line with a fair die (p = 0.0068)"},
        // chi-square 24.5
        {"loaded from one to six",
         {65, 100, 100, 100, 100, 135},
         DiceFairness::Verdict::Unusual,
         "unusual so far (p = 0.00017)"},
        {"a die that never shows one",
         {0, 30, 30, 30, 30, 30},
         DiceFairness::Verdict::Unusual,
         "unusual so far (p < 0.0001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto j = DiceFairness::Judge(c.faces);
        int total = 0;
        for (int f : c.faces) total += f;
        EXPECT_EQ(j.Rolls, total);
        EXPECT_EQ(j.Result, c.verdict);
        if (*c.line) {
            EXPECT_EQ(DiceFairness::Line(j), c.line);
        }
        if (j.Result == DiceFairness::Verdict::Unusual) {
            EXPECT_LT(j.PValue, 0.001);
            EXPECT_EQ(DiceFairness::Line(j).rfind("unusual so far (p ", 0), 0u);
        }
    }
    EXPECT_NEAR(DiceFairness::Judge({120, 80, 100, 100, 80, 120}).ChiSquare, 16.0, 1e-9);
    EXPECT_NEAR(DiceFairness::Judge({90, 90, 90, 90, 90, 150}).ChiSquare, 30.0, 1e-9);
}

// The p-value against the chi-square table for five degrees of freedom.
TEST(DiceFairnessTest, PValueMatchesTheChiSquareTable) {
    struct Case {
        double x, p;
    };
    const Case cases[] = {{0, 1},         {1.145, 0.95},  {4.351, 0.50},   {9.236, 0.10},
                          {11.070, 0.05}, {15.086, 0.01}, {20.515, 0.001}, {25.745, 0.0001}};
    for (const Case& c : cases) EXPECT_NEAR(DiceFairness::PValue(c.x), c.p, c.p * 0.002 + 1e-6) << c.x;
}

// A million faces from the die's source, for several fixed seeds: each face within a fair die's
// spread, and the counts pass the chi-square test at the 0.1% level.
TEST(DiceSourceTest, AMillionFacesPassTheChiSquareTest) {
    for (uint64_t seed : {1ull, 42ull, 0x5eedull, 0xffffffffffffffffull}) {
        SCOPED_TRACE(seed);
        DiceSource die(seed);
        Faces faces{};
        for (int i = 0; i < 1000000; ++i) {
            const int f = die.NextFace();
            ASSERT_GE(f, 1);
            ASSERT_LE(f, 6);
            ++faces[static_cast<size_t>(f - 1)];
        }
        const auto j = DiceFairness::Judge(faces);
        EXPECT_EQ(j.Result, DiceFairness::Verdict::Fair) << j.ChiSquare;
        EXPECT_GE(j.PValue, 0.001);
        // Six standard deviations of a face count (373) around the expected 166667.
        for (int f : faces) EXPECT_NEAR(f, 1000000 / 6, 6 * 373);
    }
    // The same seed rolls the same faces; another seed rolls others.
    DiceSource a(7), b(7), c(8);
    int same = 0, differ = 0;
    for (int i = 0; i < 200; ++i) {
        const int fa = a.NextFace();
        same += fa == b.NextFace();
        differ += fa != c.NextFace();
    }
    EXPECT_EQ(same, 200);
    EXPECT_GT(differ, 100);
    EXPECT_NE(DiceSource::SystemSeed(), DiceSource::SystemSeed());
}

TEST(DiceFaceCountsTest, KindsAreCountedApartAndCountsStopAtTheLimit) {
    DiceFaceCounts c;
    c.Add(3, DiceRollKind::Random);
    c.Add(6, DiceRollKind::Random);
    c.Add(6, DiceRollKind::ForcedSix);
    c.Add(6, DiceRollKind::Chosen);
    c.Add(2, DiceRollKind::Chosen);
    c.Add(0, DiceRollKind::Random);
    c.Add(7, DiceRollKind::Chosen);
    EXPECT_EQ(c.Random, (Faces{0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(c.ForcedSixes, 1);
    EXPECT_EQ(c.Chosen, (Faces{0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(c.RandomTotal(), 2);
    EXPECT_EQ(c.ChosenTotal(), 2);
    EXPECT_EQ(c.Total(), 5);
    EXPECT_EQ(c.Sixes(), 3);

    DiceFaceCounts big;
    big.Random = {INT_MAX - 1, INT_MAX, 0, 0, 0, 0};
    big.Add(c);
    big.Add(1, DiceRollKind::Random);
    EXPECT_EQ(big.Random[0], INT_MAX);
    EXPECT_EQ(big.Random[1], INT_MAX);
    EXPECT_EQ(big.RandomTotal(), INT_MAX);
    EXPECT_EQ(big.Total(), INT_MAX);
}

class MatchDiceCountsTest : public TestSupport::MatchFixture {
protected:
    const DiceFaceCounts& Counts(PlayerId id) { return Eng().Service<MatchState>().CountsOf(id); }
};

// Against bots the very first roll is the turn rule's six; a face chosen through the preset is
// counted as chosen; the die's own draws alone go to the faces the fairness line judges.
TEST_F(MatchDiceCountsTest, ForcedSixesAndChosenFacesAreCountedApartFromTheDiesOwnDraws) {
    Start(GameType::WithBot, PlayersCount::Two);
    ASSERT_TRUE(m_Turns.back().forced);
    Player* one = Seat(PlayerId::One);
    one->PlayerDice->Tap();
    m_Runner->RunFor(0.8);
    EXPECT_EQ(Counts(PlayerId::One).ForcedSixes, 1);
    EXPECT_EQ(Counts(PlayerId::One).RandomTotal(), 0);
    Tap(Enabled(PlayerId::One).front());
    Settle();
    // The six's bonus roll: the player chose a four after the advertisement.
    auto* manual = Eng().FindObjectOfType<ManualRollHandler>(true);
    ASSERT_NE(manual, nullptr);
    manual->SetRollIndex(4);
    manual->Roll();
    m_Runner->RunFor(ManualRollHandler::RollDelay + 0.8);
    EXPECT_EQ(Counts(PlayerId::One).Chosen, (Faces{0, 0, 0, 1, 0, 0}));
    Tap(Enabled(PlayerId::One).front());
    Settle();
    // The bot's rolls are the die's own.
    m_Runner->RunUntil([&] { return Counts(PlayerId::Three).Total() >= 1; }, 60);
    const DiceFaceCounts& bot = Counts(PlayerId::Three);
    EXPECT_EQ(bot.ForcedSixes + bot.ChosenTotal(), 0);
    EXPECT_GE(bot.RandomTotal(), 1);
    EXPECT_EQ(Counts(PlayerId::One).Total(), 2);
    EXPECT_EQ(Counts(PlayerId::Two).Total(), 0);  // not in the match
}

// The player's rolls of a match join the lifetime counts in the save record when the match is
// left, once, and survive a restart of the game; the bots' rolls do not.
TEST_F(MatchDiceCountsTest, SeatOnesRollsJoinTheLifetimeCountsInTheSaveRecord) {
    DiceFaceCounts before;
    before.Random = {5, 5, 5, 5, 5, 5};
    before.ForcedSixes = 1;
    DataPersistence::SaveData::State().DiceRolls = before;
    DataPersistence::SaveData::SaveLocal();

    Start(GameType::WithBot, PlayersCount::Four);
    // The forced six, a piece out, the bonus roll; then the bots roll until seat Four has.
    Seat(PlayerId::One)->PlayerDice->Tap();
    m_Runner->RunFor(0.8);
    Tap(Enabled(PlayerId::One).front());
    Settle();
    Seat(PlayerId::One)->PlayerDice->Tap();
    m_Runner->RunFor(0.8);
    if (!Enabled(PlayerId::One).empty()) Tap(Enabled(PlayerId::One).front());
    m_Runner->RunUntil([&] { return Counts(PlayerId::Four).Total() >= 1; }, 120);
    const DiceFaceCounts match = Counts(PlayerId::One);
    ASSERT_EQ(match.Total(), 2);
    ASSERT_EQ(match.ForcedSixes, 1);
    // Leaving through the menu gives the match up, and its scene goes.
    auto* leave = Eng().FindObjectOfType<ConfirmExitPopup>(true);
    ASSERT_NE(leave, nullptr);
    leave->OnClickYes();
    StopGame();

    DiceFaceCounts expected = before;
    expected.Add(match);
    EXPECT_EQ(ProfileManager::LifetimeDiceRolls(), expected);
    DataPersistence::SaveData::LoadLocal();  // what the store holds
    EXPECT_EQ(DataPersistence::SaveData::State().DiceRolls, expected);
}

// A match closed with its snapshot kept counts nothing yet: the resumed match counts every roll
// when it ends, so closing and resuming never counts a roll twice.
TEST_F(MatchDiceCountsTest, AMatchClosedToBeResumedCountsNoRollYet) {
    const DiceFaceCounts before = ProfileManager::LifetimeDiceRolls();
    Start(GameType::WithBot, PlayersCount::Two);
    Seat(PlayerId::One)->PlayerDice->Tap();
    m_Runner->RunFor(0.8);
    Tap(Enabled(PlayerId::One).front());
    Settle();
    ASSERT_GE(Counts(PlayerId::One).Total(), 1);
    ASSERT_TRUE(DataPersistence::MatchSnapshotStore::Has());
    StopGame();
    EXPECT_EQ(ProfileManager::LifetimeDiceRolls(), before);
    const auto snapshot = DataPersistence::MatchSnapshotStore::Load();
    ASSERT_TRUE(snapshot);
    EXPECT_GE(snapshot->Seats.front().Dice.Total(), 1);  // kept for the resumed match
}

}  // namespace
}  // namespace Kestrune
