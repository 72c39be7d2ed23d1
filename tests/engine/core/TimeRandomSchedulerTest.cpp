/*
 * Checks game time, the random source and the scheduler against hand-computed values. The time and
 * scheduler tests step a headless engine in fixed 0.1 s frames, so that a delay in seconds maps to
 * a known frame number. The random test needs no engine and relies on fixed seeds to give the same
 * draws on each run.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace Kestrune::Engine;

namespace {

// Five frames at full speed give 0.5 s and four at half speed give 4 * 0.05 = 0.2 s, so scaled
// time is 0.7 s while unscaled time is 0.9 s. Frames count the same at either scale.
TEST(Time, FollowsTimeScaleAndCountsFrames) {
    HeadlessRunner r(1, {}, 0.1f);
    r.StepFrames(5);
    Time::SetTimeScale(0.5f);
    r.StepFrames(4);
    EXPECT_EQ(Time::FrameCount(), 9u);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5 + 0.2, 1e-5);
    EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 0.9, 1e-5);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(1, 7);
        // Both sources must be drawn from in step; an extra draw from one would shift its sequence
        // against the other.
        EXPECT_EQ(x, b.Range(1, 7));
        differs |= x != c.Range(1, 7);
        EXPECT_GE(x, 1);
        EXPECT_LT(x, 7);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
    std::array<int, 6> hist{};
    // The upper bound is exclusive for integers, which keeps the index within the six buckets.
    for (int i = 0; i < 60000; ++i) ++hist[a.Range(0, 6)];
    // A fair bucket holds 60000 / 6 = 10000 with a standard deviation of about 91, so 500 leaves
    // ample room.
    for (int h : hist) EXPECT_NEAR(h, 10000, 500);
    for (int i = 0; i < 1000; ++i) {
        float f = a.Range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
    }
}

TEST(Scheduler, DelayedAndRepeatingCallsRunInTheirFrames) {
    HeadlessRunner r(1, {}, 0.1f);
    auto& s = r.GetEngine().GetScheduler();
    std::map<std::string, std::vector<uint64_t>> frames;
    // 0.25 s falls between frames 2 and 3, and a call waits for the first frame that reaches its
    // time, hence frame 3.
    s.Invoke(0.25f, [&] { frames["once"].push_back(Time::FrameCount()); });
    s.InvokeRepeating(0.1f, 0.2f, [&] { frames["rep"].push_back(Time::FrameCount()); });
    auto cancelled = s.Invoke(0.1f, [&] { frames["cancelled"].push_back(Time::FrameCount()); });
    cancelled.Cancel();
    r.StepFrames(6);
    EXPECT_EQ(frames["once"], (std::vector<uint64_t>{3}));
    EXPECT_EQ(frames["rep"], (std::vector<uint64_t>{1, 3, 5}));
    EXPECT_TRUE(frames["cancelled"].empty());
}

TEST(Scheduler, CallWithFreedOwnerIsDropped) {
    HeadlessRunner r(1, {}, 0.1f);
    auto* g = GameObject::Create("g");
    int calls = 0;
    // The call is tied to its owner by id. It would be due in frame 2, but the owner is destroyed
    // before the first step.
    r.GetEngine().GetScheduler().Invoke(0.2f, [&] { ++calls; }, g->InstanceId());
    GameObject::Destroy(g);
    r.StepFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST(Scheduler, DelayedDestroy) {
    HeadlessRunner r(1, {}, 0.1f);
    auto* g = GameObject::Create("g");
    Ref<GameObject> ref(g);
    GameObject::Destroy(g, 0.3f);
    // After 0.2 s the 0.3 s delay is still running; after 0.4 s it has passed. Past that point
    // only the Ref may be asked about the object, as g may dangle.
    r.StepFrames(2);
    EXPECT_TRUE(ref.IsAlive());
    r.StepFrames(2);
    EXPECT_FALSE(ref.IsAlive());
}

}  // namespace
