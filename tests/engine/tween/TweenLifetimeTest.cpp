#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

using namespace Kestrune::Engine;

namespace {

// A component whose fields tweens write. Under AddressSanitizer any write after the object is
// freed is reported as a heap use-after-free, so "never touches it" is checked by the build.
class Gauge : public Component {
public:
    float level = 0;
};

struct DestroyCase {
    const char* name;
    bool insideFrame;  // destroyed during an Update (freed at the end of the frame) or between frames (freed at once)
    bool inSequence;
};

class TweenOnDestroyedObject : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(TweenOnDestroyedObject, StopsWithoutTouchingItOrCallingBack) {
    const DestroyCase& c = GetParam();
    HeadlessRunner r(1, {}, 0.25f);
    auto* g = GameObject::Create("g");
    auto* gauge = g->AddComponent<Gauge>();
    int callbacks = 0;
    auto count = [&callbacks] { ++callbacks; };

    Tween level = Tweens::To(gauge, [gauge] { return gauge->level; }, [gauge](float v) { gauge->level = v; }, 1.0f, 2.0f);
    Tween move = DOMove(g->GetTransform(), {5, 5, 0}, 2.0f);
    Sequence seq;
    if (c.inSequence) {
        seq = Tweens::NewSequence();
        seq.Append(level).Join(move).AppendCallback(count);
        seq.OnUpdate(count).OnComplete(count).OnKill(count);
    } else {
        level.OnUpdate(count).OnComplete(count).OnKill(count);
        move.OnComplete(count).OnKill(count);
    }
    r.Step();
    ASSERT_GT(gauge->level, 0.0f);
    callbacks = 0;

    if (c.insideFrame) {
        struct Killer : Component {
            GameObject* victim = nullptr;
            void Update() override {
                if (victim) GameObject::Destroy(victim);
                victim = nullptr;
            }
        };
        GameObject::Create("killer")->AddComponent<Killer>()->victim = g;
        r.Step();  // its Update destroys g; the tweens still run in this frame, g is freed at its end
    } else {
        GameObject::Destroy(g);
    }
    EXPECT_EQ(r.GetEngine().ObjectCount(), c.insideFrame ? 1u : 0u);

    r.StepFrames(10);
    EXPECT_EQ(callbacks, c.insideFrame ? 1 : 0) << "only the OnUpdate of the frame in which g was still alive";
    EXPECT_FALSE(level.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // Handles of the dead tweens are still safe to use.
    level.Complete();
    seq.Kill(true);
}

INSTANTIATE_TEST_SUITE_P(Tweens, TweenOnDestroyedObject,
                         ::testing::Values(DestroyCase{"DestroyedInUpdate", true, false},
                                           DestroyCase{"DestroyedBetweenFrames", false, false},
                                           DestroyCase{"InSequenceDestroyedInUpdate", true, true},
                                           DestroyCase{"InSequenceDestroyedBetweenFrames", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Completing from outside a frame runs callbacks synchronously; a callback that destroys the
// target (freed at once outside a frame) must not be followed by writes to it.
TEST(TweenLifetime, CallbackFreeingTheTargetMidCompleteStopsTheRest) {
    HeadlessRunner r(1, {}, 0.25f);
    auto* g = GameObject::Create("g");
    auto* gauge = g->AddComponent<Gauge>();
    int after = 0;
    auto seq = Tweens::NewSequence();
    seq.AppendCallback([g] { GameObject::Destroy(g); })
        .Append(Tweens::To(gauge, [gauge] { return gauge->level; }, [gauge](float v) { gauge->level = v; }, 1.0f, 1.0f))
        .AppendCallback([&] { ++after; });
    seq.Complete();
    EXPECT_EQ(r.GetEngine().ObjectCount(), 0u);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenLifetime, TweensMadeWhileSteppingAreNotSteppedTwice) {
    HeadlessRunner r(1, {}, 0.25f);
    auto* g = GameObject::Create("g");
    int updates = 0;
    // Every update spawns another tween: the list grows while it is walked.
    std::function<void()> spawn = [&] {
        ++updates;
        if (updates < 50) DOScale(g->GetTransform(), 2.0f, 10.0f).OnUpdate(spawn);
    };
    DOScale(g->GetTransform(), 2.0f, 10.0f).OnUpdate(spawn);
    r.Step();
    EXPECT_EQ(updates, 1);
    r.Step();
    EXPECT_EQ(updates, 3);  // the first and its child; the two they spawn wait
    EXPECT_EQ(Tweens::ActiveCount(), 4u);
}

TEST(TweenLifetime, KillAllFromInsideACallbackDuringTheStep) {
    HeadlessRunner r(1, {}, 0.25f);
    auto* g = GameObject::Create("g");
    int kills = 0;
    for (int i = 0; i < 5; ++i) DOScale(g->GetTransform(), 2.0f, 1.0f).OnKill([&] { ++kills; });
    DOLocalMove(g->GetTransform(), {1, 0, 0}, 0.25f).OnComplete([] { Tweens::KillAll(); });
    r.Step();
    EXPECT_EQ(kills, 5);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    r.Step();
}

}  // namespace
