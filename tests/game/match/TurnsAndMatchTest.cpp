#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "MatchFixture.h"
#include "TraceRules.h"
#include "game/flow/ProcessReset.h"
#include "game/sim/MatchSimulator.h"

namespace Kestrune {
namespace {

using Enums::GameType;
using Enums::PlayerId;
using Enums::PlayersCount;
using TestSupport::CheckTraceRules;

// A trace without its "wallet" lines, which carry the save record's earlier matches.
std::string WithoutWalletLines(const std::string& trace) {
    std::istringstream in(trace);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"e\":\"wallet\"") == std::string::npos) out += line + "\n";
    return out;
}
using TurnsTest = TestSupport::MatchFixture;

TEST_F(TurnsTest, BonusRollsForASixOnceAndTurnOrderWithTwoSeats) {
    Start(GameType::Local, PlayersCount::Two);
    Roll(PlayerId::One, 6);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Roll(PlayerId::One, 6);  // the extra roll is a six again: it moves, then the turn passes
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    Roll(PlayerId::Three, 2);  // nothing to move
    Roll(PlayerId::One, 3);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    const std::vector<PlayerId> expected{PlayerId::One, PlayerId::One, PlayerId::Three, PlayerId::One, PlayerId::Three};
    ASSERT_EQ(m_Turns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(m_Turns[i].seat, expected[i]) << i;
    EXPECT_EQ(PieceOf(PlayerId::One, 0)->GetSquaresMoved(), 1 + 6 + 3);
}

TEST_F(TurnsTest, ASixWithACaptureRollsAgainAndAThreeThenPasses) {
    Start(GameType::Local, PlayersCount::Two);
    Place(PlayerId::One, 0, 4);
    Place(PlayerId::Three, 0, 36);  // cell 122 = Blue 10
    Roll(PlayerId::One, 6);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    ASSERT_TRUE(PieceOf(PlayerId::Three, 0)->IsAtBase());
    ASSERT_EQ(m_Turns.back().seat, PlayerId::One);
    Roll(PlayerId::One, 3);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    // The capture gave the extra roll; a 3 without a capture then passes the turn.
    EXPECT_EQ(m_Turns.back().seat, PlayerId::Three);
}

TEST_F(TurnsTest, AForcedSixAfterThreeEmptyRollsOncePerSeat) {
    Start(GameType::Local, PlayersCount::Two);
    for (int i = 0; i < 3; ++i) {
        Roll(PlayerId::One, 1);
        Roll(PlayerId::Three, 2);
    }
    ASSERT_EQ(m_Turns.size(), 7u);
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(m_Turns[i].forced) << i;
    EXPECT_EQ(m_Turns[6].seat, PlayerId::One);
    EXPECT_TRUE(m_Turns[6].forced);
    Seat(PlayerId::One)->PlayerDice->GetComponent<Engine::Button>()->Press();  // no preset: the six is forced
    m_Runner->RunFor(0.8);
    EXPECT_EQ(Seat(PlayerId::One)->GetCurrentToken(), 6);
    EXPECT_TRUE(Seat(PlayerId::One)->IsFreeTurnTaken());
    EXPECT_EQ(Enabled(PlayerId::One).size(), 4u);
}

TEST_F(TurnsTest, TheMatchEndsWhenASeatHasAllFourHome) {
    Start(GameType::Local, PlayersCount::Three);
    for (int i = 0; i < 4; ++i) Place(PlayerId::Two, i, 56);
    Place(PlayerId::One, 0, 20);
    Place(PlayerId::Three, 0, 30);
    // Seat One moves, then seat Two brings its pieces home one by one: each finish rolls again.
    Roll(PlayerId::One, 2);
    Tap(PieceOf(PlayerId::One, 0));
    Settle();
    std::vector<Player*> winners;
    auto sub = GamePlay::OnGameEnd.Subscribe([&](Player* p) { winners.push_back(p); });
    size_t turnsBefore = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_Turns.back().seat, PlayerId::Two) << i;
        turnsBefore = m_Turns.size();
        Roll(PlayerId::Two, 1);
        Tap(PieceOf(PlayerId::Two, i));
        Settle();
    }
    m_Runner->RunFor(10);
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_EQ(winners[0]->Id, PlayerId::Two);
    EXPECT_EQ(winners[0]->GetScore(), 4 * 56);
    EXPECT_EQ(Seat(PlayerId::One)->GetScore(), 21);
    EXPECT_EQ(Seat(PlayerId::Three)->GetScore(), 29);
    EXPECT_EQ(m_Turns.size(), turnsBefore);  // nobody gets another turn
}

// Whole matches of the real scene, checked through their trace.
TEST(SimulatedMatches, EveryMatchEndsWithAllFourHomeAndTheTraceKeepsTheRules) {
    struct Case {
        PlayersCount players;
        GameType type;
        Enums::PlayerColor color;
        uint64_t seed;
        int matches;
    };
    // A small sample: the long runs are the simulator's (kestrune-sim).
    const Case cases[] = {{PlayersCount::Four, GameType::WithBot, Enums::PlayerColor::Blue, 21, 2},
                          {PlayersCount::Two, GameType::Local, Enums::PlayerColor::Yellow, 22, 2},
                          {PlayersCount::Three, GameType::WithBot, Enums::PlayerColor::Red, 23, 1}};
    Engine::PreferenceStore memory;
    Engine::PreferenceStore::SetCurrent(&memory);
    DataPersistence::SaveData::LoadLocal();
    for (const Case& c : cases) {
        MatchSimulator::Options o;
        o.Players = c.players;
        o.Type = c.type;
        o.Color = c.color;
        o.Seed = c.seed;
        o.Matches = c.matches;
        o.MaxGameSeconds = 3 * 3600;
        std::ostringstream trace;
        const auto summary = MatchSimulator(o).Run(&trace);
        EXPECT_EQ(summary.Finished, c.matches);
        EXPECT_EQ(summary.Stuck, 0);

        EXPECT_EQ(CheckTraceRules(trace.str(), c.type), c.matches);
        // The same seed plays the same matches (checked once: a replay costs a whole match).
        if (&c != &cases[0]) continue;
        std::ostringstream again;
        o.Matches = 1;
        MatchSimulator(o).Run(&again);
        // The wallet after a match carries the earlier matches' coins, so it is left out.
        const std::string replay = WithoutWalletLines(again.str());
        EXPECT_EQ(WithoutWalletLines(trace.str()).substr(0, replay.size()), replay);
    }
    Engine::PreferenceStore::SetCurrent(nullptr);
    ResetProcessState();
}

// Two engines in one process, each with its own match of other settings, stepped frame by frame
// in turn: neither sees the other's settings, flags or events, and both traces keep the rules.
TEST(SimulatedMatches, TwoEnginesPlayTwoDifferentMatchesSteppedInTurn) {
    Engine::PreferenceStore memory;
    Engine::PreferenceStore::SetCurrent(&memory);
    DataPersistence::SaveData::LoadLocal();
    MatchSimulator::Options a, b;
    a.Players = PlayersCount::Four;
    a.Type = GameType::WithBot;
    a.Color = Enums::PlayerColor::Green;
    a.Seed = 31;
    b.Players = PlayersCount::Two;
    b.Type = GameType::Local;
    b.Mode = Enums::GameMode::Battle;
    b.Color = Enums::PlayerColor::Red;
    b.Seed = 32;
    a.MaxGameSeconds = b.MaxGameSeconds = 3 * 3600;
    std::ostringstream traceA, traceB;
    MatchSimulator simA(a), simB(b);
    auto matchA = simA.Begin(0, &traceA);
    auto matchB = simB.Begin(0, &traceB);
    bool runningA = true, runningB = true;
    while (runningA || runningB) {
        if (runningA) runningA = matchA->Step();
        if (runningB) runningB = matchB->Step();
    }
    const auto resultA = matchA->Finish(), resultB = matchB->Finish();
    EXPECT_TRUE(resultA.Finished && resultA.WinnerHasAllHome);
    EXPECT_TRUE(resultB.Finished && resultB.WinnerHasAllHome);
    EXPECT_EQ(CheckTraceRules(traceA.str(), a.Type), 1);
    EXPECT_EQ(CheckTraceRules(traceB.str(), b.Type), 1);
    // Each trace started with its own match's settings, not the last ones chosen.
    const auto startA = nlohmann::json::parse(traceA.str().substr(0, traceA.str().find('\n')));
    const auto startB = nlohmann::json::parse(traceB.str().substr(0, traceB.str().find('\n')));
    EXPECT_EQ(startA["count"], 4);
    EXPECT_EQ(startA["type"], "WithBot");
    EXPECT_EQ(startA["color"], "Green");
    EXPECT_EQ(startB["count"], 2);
    EXPECT_EQ(startB["mode"], "Battle");
    EXPECT_EQ(startB["color"], "Red");
    // Played alone, match A is the very same match: B changed nothing of it.
    std::ostringstream alone;
    MatchSimulator(a).RunMatch(0, &alone);
    EXPECT_EQ(WithoutWalletLines(alone.str()), WithoutWalletLines(traceA.str()));
    matchA.reset();
    matchB.reset();
    Engine::PreferenceStore::SetCurrent(nullptr);
    ResetProcessState();
}

}  // namespace
}  // namespace Kestrune
