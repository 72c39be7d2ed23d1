/*
 * Drives single tweens frame by frame through a headless engine and checks the values they write,
 * the callbacks they fire and the handles they leave behind. Most tests start a tween on the
 * fixture's transform, step a known number of quarter-second frames and compare the position with
 * a value worked out from the elapsed time. The later ones cover killing by target, stale handles,
 * value tweens through getters and setters, rotation modes and world-space moves. The engine must
 * exist before objects or tweens are made, and a tween first moves its target in a step after its
 * creation.
 */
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

// A headless engine with quarter-second frames (exact in binary, so frame arithmetic is exact).
struct TweenFixture : ::testing::Test {
    HeadlessRunner r{1, {}, 0.25f};
    // Members initialise in declaration order: the runner has to come first because this object is
    // created in its engine, and t below binds to the object made here.
    GameObject* g = GameObject::Create("g");
    Transform& t = g->GetTransform();
    float X() const { return t.LocalPosition().x; }
};

using Tweening = TweenFixture;

TEST_F(Tweening, EndlessYoyoTracesATriangleWaveOverManyPeriods) {
    int turns = 0;
    DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++turns; });
    for (int frame = 1; frame <= 40; ++frame) {  // five periods of out-and-back
        r.Step();
        // One period is two cycles, or 2 s. Frame 5 is at 1.25 s, past the turn at 1, so the
        // expected x is 2 - 1.25 = 0.75.
        float phase = std::fmod(0.25f * static_cast<float>(frame), 2.0f);
        float expected = phase <= 1 ? phase : 2 - phase;
        ASSERT_NEAR(X(), expected, 1e-5f) << "frame " << frame;
    }
    EXPECT_EQ(turns, 10);  // every cycle end, out and back
    EXPECT_TRUE(Tweens::IsTweening(g));
}

TEST_F(Tweening, YoyoWithEaseMirrorsTheCurveOnTheWayBack) {
    DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    r.StepFrames(5);  // a quarter of the way back
    // At 1.25 s the return leg is a quarter done, so the curve is read backwards at 0.75 and gives
    // 0.5625. Easing the return as a fresh InQuad would give 1 - 0.0625 = 0.9375 instead.
    EXPECT_NEAR(X(), Easing::Evaluate(Ease::InQuad, 0.75f), 1e-6f);
    r.StepFrames(3);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(Tweens::IsTweening(g));
}

TEST_F(Tweening, RestartLoopsWithRelativeEndReplayFromTheSameStart) {
    t.SetLocalPosition({5, 0, 0});
    std::vector<float> seen;
    // The relative end is 5 + 2 = 7, and a cycle lasts two frames, hence 6 then 7. If the offset
    // were applied again on each restart, the second cycle would climb past 7.
    auto tw = DOLocalMove(t, {2, 0, 0}, 0.5f).SetRelative().SetEase(Ease::Linear).SetLoops(3);
    tw.OnUpdate([&] { seen.push_back(X()); });
    // Three cycles take six frames; the two spare ones show that OnUpdate stops with the tween.
    r.StepFrames(8);
    EXPECT_EQ(seen, (std::vector<float>{6, 7, 6, 7, 6, 7}));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, DelayStartValueAndCallbackOrder) {
    std::vector<std::string> log;
    auto tw = DOLocalMove(t, {4, 0, 0}, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f)
                  .OnStart([&] { log.push_back("start@" + std::to_string(X())); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    r.Step();
    t.SetLocalPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    r.Step();
    // Two frames use up the 0.5 s delay exactly, leaving no time for the move itself. From here it
    // runs from 2 to 4 in two frames, so the next value is 3.
    EXPECT_EQ(X(), 2.0f);
    r.Step();
    EXPECT_EQ(X(), 3.0f);
    r.Step();
    EXPECT_EQ(X(), 4.0f);
    // The start entry holds the x that OnStart saw, with the six decimals std::to_string prints.
    // It reads 2, not 0, so the callback ran after the delay and before the first move.
    EXPECT_EQ(log, (std::vector<std::string>{"start@2.000000", "complete", "kill"}));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweening, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    auto* other = GameObject::Create("ui");
    DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween run on unscaled time, so it keeps moving while the scale is
    // zero.
    DOLocalMove(other->GetTransform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    r.Step();
    Time::SetTimeScale(0);
    r.StepFrames(2);
    EXPECT_EQ(X(), 0.25f);
    EXPECT_EQ(other->GetTransform().LocalPosition().x, 0.75f);
    Time::SetTimeScale(2);
    r.Step();
    // At scale 2 a 0.25 s frame counts as 0.5 s, which takes the scaled tween from 0.25 to 0.75.
    EXPECT_EQ(X(), 0.75f);
}

TEST_F(Tweening, PauseAndPlay) {
    auto tw = DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    r.Step();
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    r.StepFrames(3);
    EXPECT_EQ(X(), 0.25f);
    // Play resumes from the held time. Had the three paused frames counted, x would jump to the
    // end instead of reaching 0.5.
    tw.Play();
    r.Step();
    EXPECT_EQ(X(), 0.5f);
}

// OnComplete starting the next move of the same object: the pattern of a piece hopping square by
// square. The new tween must survive the end of the old one and play from the next frame.
TEST_F(Tweening, OnCompleteStartsTheNextTweenOfTheSameTarget) {
    int hops = 0;
    // The lambda passes hop on to the next tween, so it needs a name to refer to. It captures
    // locals by reference, which means the chain has to finish before the test body returns.
    std::function<void()> hop = [&] {
        if (++hops == 3) return;
        // This runs inside the completion callback of a tween on the same target, so the kill also
        // meets the tween that is just ending. X() already holds that tween's end value, which is
        // why adding 1 lands on the next whole square.
        Tweens::KillTweensOf(t);  // what careful game code does before starting a move
        DOLocalMove(t, {X() + 1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(hop);
    };
    DOLocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(hop);
    r.StepFrames(2);
    EXPECT_EQ(X(), 1.0f);  // the second hop is not stepped in the frame it was made
    EXPECT_TRUE(Tweens::IsTweening(t));
    r.Step();
    EXPECT_EQ(X(), 1.5f);
    r.StepFrames(3);
    EXPECT_EQ(X(), 3.0f);
    // Three moves of two frames each fill the six frames stepped; the third completion returns
    // early and starts nothing.
    EXPECT_EQ(hops, 3);
    EXPECT_FALSE(Tweens::IsTweening(t));
}

// expectedX follows from one 0.25 s frame of a one-second linear move: 0.25 if the tween is just
// stopped, 1 if it is completed.
struct KillCase {
    const char* name;
    bool complete;
    float expectedX;
    int expectedCompletes;
};

class KillByTarget : public TweenFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillByTarget, StopsEveryTweenOfTheTargetAndNoOther) {
    const KillCase& c = GetParam();
    auto* other = GameObject::Create("other");
    int completes = 0, kills = 0;
    DOLocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    DOScale(t, 2.0f, 1.0f).OnKill([&] { ++kills; });
    // A sequence answers for the tweens inside it, so it goes too.
    auto seq = Tweens::NewSequence();
    // After one frame the sequence is still in its interval, so the rotation has not begun when
    // the kill comes.
    seq.AppendInterval(0.5f).Append(DORotate(t, {0, 0, 90}, 1.0f));
    auto keep = DOLocalMove(other->GetTransform(), {1, 0, 0}, 1.0f);

    r.Step();
    // Three are counted: the move, the scale and the sequence. The rotation is not counted apart
    // from its sequence. Passing the object also finds tweens that were started on its transform.
    EXPECT_EQ(Tweens::KillTweensOf(g, c.complete), 3);
    EXPECT_FALSE(Tweens::IsTweening(g));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(X(), c.expectedX);
    EXPECT_EQ(completes, c.expectedCompletes);
    // OnKill fires whether or not the tweens are completed first; the sequence has no such
    // callback, so it adds nothing.
    EXPECT_EQ(kills, 2);
    if (c.complete) {
        // Completing has to carry the sequence through its interval and the unstarted rotation to
        // reach 90 degrees.
        EXPECT_EQ(t.LocalScale().x, 2.0f);
        EXPECT_NEAR(t.LocalEulerAngles().z, 90.0f, 1e-3f);
    }
    float x = X();
    // Four frames are a full second, enough for a surviving tween to show itself.
    r.StepFrames(4);
    EXPECT_EQ(X(), x);  // nothing moves it any more
}

INSTANTIATE_TEST_SUITE_P(Tweens, KillByTarget,
                         ::testing::Values(KillCase{"LeavesValuesWhereTheyAre", false, 0.25f, 0},
                                           KillCase{"CompletingJumpsToTheEnd", true, 1.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweening, DeadHandleCallsDoNothing) {
    int completes = 0;
    auto tw = DOLocalMove(t, {1, 0, 0}, 0.25f).OnComplete([&] { ++completes; });
    r.Step();
    EXPECT_FALSE(tw.IsActive());
    // A new tween may reuse the freed slot; the stale handle must not reach it.
    auto next = DOLocalMove(t, {5, 0, 0}, 1.0f);
    // If the handle were matched by slot alone, this would complete the new tween and the IsActive
    // check below would fail.
    tw.Kill(true);
    tw.Complete();
    tw.SetLoops(-1).SetDelay(3).OnComplete([&] { completes += 100; });
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(completes, 1);
    // A default-constructed handle refers to no tween: its duration reads zero and killing it has
    // no effect.
    EXPECT_EQ(Tween{}.Duration(), 0.0f);
    Tween{}.Kill();
}

TEST(TweenHandles, KeptPastTheirEngineResolveToNothing) {
    Tween kept;
    {
        HeadlessRunner r(1);
        kept = DOScale(GameObject::Create("g")->GetTransform(), 3.0f, 1.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    // The new engine's first tween may sit in the same place as the old one, so a handle has to be
    // told apart across engines too. The count of 1 at the end shows that Kill did not reach it.
    HeadlessRunner next(1);
    DOScale(GameObject::Create("h")->GetTransform(), 3.0f, 1.0f);
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
}

TEST_F(Tweening, ValueTweensOfColourIntAndFloatThroughGetterAndSetter) {
    struct Ui : Component {
        Color tint = Color::White();
        int coins = 0;
        float fill = 0;
    };
    auto* ui = g->AddComponent<Ui>();
    // The first argument is the object the tween belongs to; the lambdas only read and write the
    // field. They hold a raw pointer, so the component has to outlive the steps below.
    Tweens::To(ui, [ui] { return ui->tint; }, [ui](Color c) { ui->tint = c; }, Color::Clear(), 1.0f).SetEase(Ease::Linear);
    Tweens::To(ui, [ui] { return ui->coins; }, [ui](int v) { ui->coins = v; }, 250, 1.0f).SetEase(Ease::Linear);
    Tweens::To(ui, [ui] { return ui->fill; }, [ui](float v) { ui->fill = v; }, 1.0f, 1.0f).SetEase(Ease::OutBack);
    r.StepFrames(2);
    EXPECT_EQ(ui->tint, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(ui->coins, 125);
    // OutBack is already at about 1.088 halfway, beyond the end value, and still has to settle on
    // exactly 1.
    EXPECT_GT(ui->fill, 0.5f);
    r.StepFrames(2);
    EXPECT_EQ(ui->tint, Color::Clear());
    EXPECT_EQ(ui->coins, 250);
    EXPECT_EQ(ui->fill, 1.0f);
}

TEST_F(Tweening, RotationModesAnchoredPositionAndPunch) {
    // The full two turns are kept, so a quarter of the time gives 180 degrees. Taken the short
    // way, 720 would equal 0 and nothing would turn.
    DOLocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    auto* other = GameObject::Create("o");
    DOLocalRotate(other->GetTransform(), {0, 0, 270}, 1.0f).SetEase(Ease::Linear);  // the short way: -90
    auto* ui = GameObject::CreateUI("panel", nullptr);
    DOAnchorPos(*ui->GetRectTransform(), {100, 50}, 1.0f).SetEase(Ease::Linear);
    auto* pop = GameObject::Create("pop");
    DOPunchScale(pop->GetTransform(), {0.5f, 0.5f, 0}, 1.0f, 3);
    r.Step();
    EXPECT_NEAR(t.LocalEulerAngles().z, 180.0f, 1e-3f);
    // A quarter of -90 is -22.5, which the Euler angles report as 337.5.
    EXPECT_NEAR(other->GetTransform().LocalEulerAngles().z, 360.0f - 22.5f, 1e-3f);
    EXPECT_EQ(ui->GetRectTransform()->AnchoredPosition(), Vec2(25, 12.5f));
    EXPECT_GT(pop->GetTransform().LocalScale().x, 1.0f);
    r.StepFrames(3);
    EXPECT_NEAR(t.LocalEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(other->GetTransform().LocalEulerAngles().z, 270.0f, 1e-3f);
    EXPECT_EQ(pop->GetTransform().LocalScale(), Vec3::One());  // a punch springs back
}

TEST_F(Tweening, WorldMoveUnderAScaledParent) {
    auto* parent = GameObject::Create("board");
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    auto* piece = GameObject::Create("piece", parent);
    DOMove(piece->GetTransform(), {110, 20, 0}, 0.5f);
    r.StepFrames(2);
    EXPECT_EQ(piece->GetTransform().Position(), Vec3(110, 20, 0));
    // World (110, 20) less the parent's offset of 100 in x, divided by its scale of 2, gives local
    // (5, 10).
    EXPECT_EQ(piece->GetTransform().LocalPosition(), Vec3(5, 10, 0));
}

}  // namespace
