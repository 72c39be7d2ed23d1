#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

using namespace Kestrune::Engine;

namespace {

// Tenth-of-a-second frames: not exact in binary, so these also prove the timeline tolerates
// rounding (a callback at 0.3 s fires in frame 3, not 4).
struct SequenceFixture : ::testing::Test {
    HeadlessRunner r{1, {}, 0.1f};
    GameObject* g = GameObject::Create("piece");
    Transform& t = g->GetTransform();
    std::vector<std::string> log;
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

using Sequences = SequenceFixture;

TEST_F(Sequences, CallbacksAndIntervalsFireInTheExpectedFrame) {
    auto seq = Tweens::NewSequence();
    seq.AppendCallback([&] { Mark("begin"); })
        .Append(DOLocalMove(t, {3, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] { Mark("moved"); }))
        .AppendCallback([&] { Mark("a"); })
        .AppendInterval(0.2f)
        .AppendCallback([&] { Mark("b"); })
        .Insert(0.1f, DOScale(t, 2.0f, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.15f, [&] { Mark("mid"); });
    seq.OnComplete([&] { Mark("done"); });
    EXPECT_NEAR(seq.Duration(), 0.5f, 1e-6f);

    r.Step();
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(t.LocalScale().x, 1.0f);  // inserted at 0.1 s: just at its start value
    r.Step();
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-5f);
    r.StepFrames(3);
    EXPECT_EQ(t.LocalPosition().x, 3.0f);
    EXPECT_EQ(t.LocalScale().x, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "mid@2", "moved@3", "a@3", "b@5", "done@5"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, AppendedMovesChainFromWhereThePreviousEnded) {
    // A piece walking three squares: each hop reads its start when the sequence reaches it.
    const Vec3 squares[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    auto walk = Tweens::NewSequence();
    for (Vec3 s : squares) walk.Append(DOMove(t, s, 0.2f).SetEase(Ease::Linear));
    walk.Join(DOPunchScale(t, {0.2f, 0.2f, 0}, 0.2f));  // with the last hop
    r.StepFrames(3);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.Position().y, 0.5f, 1e-5f);
    // A long hitch crosses two children in one step; each still ends where the next begins.
    r.GetEngine().Step(1.0f);
    EXPECT_EQ(t.Position(), squares[2]);
    EXPECT_EQ(t.LocalScale(), Vec3::One());
    EXPECT_FALSE(Tweens::IsTweening(g));
}

TEST_F(Sequences, JoinPlaysAlongsideTheLastAppended) {
    auto seq = Tweens::NewSequence();
    seq.Append(DOLocalMove(t, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Append(DOLocalMove(t, {1, 2, 0}, 0.4f).SetEase(Ease::Linear))
        .Join(DOScale(t, 3.0f, 0.2f).SetEase(Ease::Linear));
    r.StepFrames(2);
    EXPECT_EQ(t.LocalScale().x, 1.0f);
    r.StepFrames(2);
    EXPECT_NEAR(t.LocalScale().x, 3.0f, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(seq.Duration(), 0.6f, 1e-6f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    // x after each of 8 frames of 0.1 s, and the callback log
    std::vector<float> xs;
    std::vector<std::string> log;
};

class SequenceLoops : public SequenceFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SequenceLoops, ReplayChildrenAndCallbacksEveryCycle) {
    const LoopCase& c = GetParam();
    auto seq = Tweens::NewSequence();
    seq.AppendCallback([&] { Mark("s"); })
        .Append(DOLocalMove(t, {2, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { Mark("e"); });
    seq.SetLoops(4, c.type).OnStepComplete([&] { Mark("cycle"); });
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        r.Step();
        xs.push_back(std::round(t.LocalPosition().x * 1000) / 1000);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(seq.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, SequenceLoops,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, {1, 2, 1, 2, 1, 2, 1, 2},
                 {"s@1", "e@2", "cycle@2", "s@3", "e@4", "cycle@4", "s@5", "e@6", "cycle@6", "s@7", "e@8",
                  "cycle@8"}},
        // A yoyo plays its callbacks backwards on the way back; the turning points fire once.
        LoopCase{"Yoyo", LoopType::Yoyo, {1, 2, 1, 0, 1, 2, 1, 0},
                 {"s@1", "e@2", "cycle@2", "s@4", "cycle@4", "e@6", "cycle@6", "s@8", "cycle@8"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequences, EndlessSequenceKeepsTimeOverManyCycles) {
    int cycles = 0;
    auto seq = Tweens::NewSequence(g);
    seq.Append(DOLocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).SetLoops(-1, LoopType::Yoyo);
    seq.OnStepComplete([&] { ++cycles; });
    r.StepFrames(1003);  // 100.3 s: 200 cycles and 0.3 s of the next (outward) one
    EXPECT_NEAR(t.LocalPosition().x, 0.6f, 1e-3f);
    EXPECT_EQ(cycles, 200);
    EXPECT_TRUE(Tweens::IsTweening(g));
}

TEST_F(Sequences, NestedSequenceAndCompleteFromOutside) {
    auto inner = Tweens::NewSequence();
    inner.Append(DOLocalMove(t, {1, 0, 0}, 0.2f)).AppendCallback([&] { Mark("inner"); });
    auto outer = Tweens::NewSequence();
    outer.Append(inner).AppendInterval(1.0f).AppendCallback([&] { Mark("outer"); });
    outer.OnComplete([&] { Mark("done"); });
    r.Step();
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();  // nested: controlled through its parent only
    EXPECT_TRUE(inner.IsActive());
    outer.Complete();  // outside a frame; every callback on the way fires, in order
    EXPECT_EQ(log, (std::vector<std::string>{"inner@1", "outer@1", "done@1"}));
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, StartedSequencesAndTweensCannotBeRearranged) {
    std::vector<std::string> errors;
    r.GetEngine().OnUncaughtError = [&](const std::string& e) { errors.push_back(e); };
    auto playing = DOScale(t, 2.0f, 1.0f);
    auto seq = Tweens::NewSequence();
    seq.Append(DOLocalMove(t, {1, 0, 0}, 1.0f));
    r.Step();
    seq.Append(DOScale(t, 3.0f, 1.0f));              // sequence already playing
    Tweens::NewSequence().Append(playing);           // tween already playing
    auto self = Tweens::NewSequence();
    self.Append(self);                               // itself
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
    EXPECT_TRUE(playing.IsActive());
    EXPECT_FALSE(playing.IsNested());
}

}  // namespace
