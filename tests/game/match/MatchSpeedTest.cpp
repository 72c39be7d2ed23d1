// The match speed, played out: two bots in a real Game scene, timed in the engine's own game time
// (fixed steps), from the end of each roll to the start of the move it allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MatchFixture.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/match/DiceRollController.h"
#include "game/match/GameManager.h"
#include "game/match/MatchSpeed.h"
#include "game/match/YieldInstructions.h"

namespace Kestrune {
namespace {

using Enums::PlayerId;

class MatchSpeedTest : public TestSupport::MatchFixture {
protected:
    struct Timings {
        std::vector<double> waits;  // roll end to move start
        std::vector<double> rolls;  // roll start to roll end
    };
    // Plays `seconds` of a two-seat match of Easy bots and times every bot's turn.
    Timings Play(double seconds) {
        GameManager::SetSeatOneBot(Enums::BotLevel::Easy);
        Start(Enums::GameType::WithBot, Enums::PlayersCount::Two);
        Timings t;
        double rolledAt = -1, startedAt = -1;
        std::vector<Engine::Subscription> subs;
        for (PlayerId id : {PlayerId::One, PlayerId::Three}) {
            Player* seat = Seat(id);
            subs.push_back(seat->PlayerDice->OnRollStart.Subscribe([&](PlayerId, int) { startedAt = Engine::Time::TimeSinceStart(); }));
            subs.push_back(seat->PlayerDice->OnRoll.Subscribe([&](PlayerId, int) {
                rolledAt = Engine::Time::TimeSinceStart();
                if (startedAt >= 0) t.rolls.push_back(rolledAt - startedAt);
            }));
            for (Piece* p : seat->GetPieces())
                subs.push_back(p->MoveStart.Subscribe([&](Piece*) {
                    if (rolledAt >= 0) t.waits.push_back(Engine::Time::TimeSinceStart() - rolledAt);
                    rolledAt = -1;
                }));
        }
        m_Runner->RunFor(seconds);
        for (auto& s : subs) s.Unsubscribe();
        return t;
    }
};

// Normal keeps the rules' wait (1 s up to the timer's Duration - 1 s); Fast moves within a second.
// The die rolls as long at either speed.
TEST_F(MatchSpeedTest, FastBotsWaitAtMostASecondAndTheRollKeepsItsTime) {
    const double frame = 1.0 / 30;  // the steps' rounding, generously
    const double pick = YieldInstructions::RollAnimationDelay;
    struct Case {
        MatchSpeed::Speed speed;
        double shortest, longest;
    } cases[] = {
        {MatchSpeed::Speed::Normal, 1.0, 5.0},
        {MatchSpeed::Speed::Fast, MatchSpeed::FastShortestWait, MatchSpeed::FastLongestWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MatchSpeed::Name(c.speed));
        MatchSpeed::Set(c.speed);
        ASSERT_EQ(MatchSpeed::Get(), c.speed);
        const Timings t = Play(60);
        ASSERT_GE(t.waits.size(), 8u) << "the bots moved too seldom to judge";
        EXPECT_GE(*std::min_element(t.waits.begin(), t.waits.end()), c.shortest + pick - frame);
        EXPECT_LE(*std::max_element(t.waits.begin(), t.waits.end()), c.longest + pick + frame);
        if (c.speed == MatchSpeed::Speed::Normal) {
            EXPECT_GT(*std::max_element(t.waits.begin(), t.waits.end()), MatchSpeed::FastLongestWait + pick + frame)
                << "a normal bot takes its time";
        }
        for (double roll : t.rolls) EXPECT_NEAR(roll, DiceRollController::RollDuration, frame);
        StopGame();
    }
}

// A stored value the game does not know reads as Normal.
TEST_F(MatchSpeedTest, AnUnknownStoredSpeedReadsAsNormal) {
    for (int stored : {-1, 2, 99}) {
        Engine::PreferenceStore::Current().SetInt(MatchSpeed::Key, stored);
        EXPECT_EQ(MatchSpeed::Get(), MatchSpeed::Speed::Normal) << stored;
    }
}

}  // namespace
}  // namespace Kestrune
