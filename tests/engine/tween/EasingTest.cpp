/*
 * Checks the easing curves first as plain functions and then through a running tween. A table of
 * hand-worked points drives one parameterised test per row, while a separate list of eases drives
 * the checks on endpoints, symmetry and tween output. The last test compares a tweened position
 * with what Easing::Evaluate gives at the same fraction of the duration, so it proves that the
 * tween applies the ease, and the shape of the curve itself rests on the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenShortcuts.h"

using namespace Kestrune::Engine;

namespace {

// Reference values worked out by hand from the closed forms (e.g. OutBounce(0.5) =
// 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75; OutElastic(0.5) = 2^-5 * sin(5*pi/6) + 1).
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f, 0.5f},          {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.25f, 0.47265625f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheClosedForm) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f) << Easing::Name(c.ease) << " at " << c.t;
}

INSTANTIATE_TEST_SUITE_P(Penner, EaseValues, ::testing::ValuesIn(kEaseCases), [](const auto& info) {
    // The percentage is truncated, so 0.25 becomes 25. Test names must be unique, so two rows of
    // one ease need times that differ in whole percent.
    std::string t = std::to_string(static_cast<int>(info.param.t * 100));
    return std::string(Easing::Name(info.param.ease)) + "_at_" + t;
});

// Kept by hand: an ease left out here is skipped by the endpoint, symmetry and tween tests without
// a failure.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,     Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,    Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,    Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,   Ease::OutBack,     Ease::InOutBack,    Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Eases, EveryEaseStartsAtZeroEndsAtOneAndIsContinuousNearTheEnds) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1), 1.0f);
        // No jump at the ends (Expo's closed form is 2^-10 off there, which the ease hides).
        EXPECT_NEAR(Easing::Evaluate(e, 1e-6f), 0.0f, 2e-3f);
        // The 2e-3 tolerance also has to cover the circular eases, which are vertical at one end:
        // InCirc here is about sqrt(2e-6) = 0.0014 short of 1.
        EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-6f), 1.0f, 2e-3f);
        // The InOut eases are symmetric about the middle.
        std::string name = Easing::Name(e);
        if (name.rfind("InOut", 0) == 0) {
            // Each t is paired with its mirror in the upper half. InOutQuad at 0.1 gives 0.02 and
            // at 0.9 gives 0.98.
            for (float t : {0.1f, 0.3f, 0.45f})
                EXPECT_NEAR(Easing::Evaluate(e, t) + Easing::Evaluate(e, 1 - t), 1.0f, 1e-4f) << t;
        }
    }
}

TEST(Eases, OvershootAndAmplitudeShapeTheCurves) {
    // With no overshoot InBack is a plain cubic; a larger one dips further below zero.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // InBack is (s + 1)t^3 - s*t^2, so at 0.3 an overshoot of 3 gives -0.162, against about -0.080
    // for the default.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f, 3.0f), Easing::Evaluate(Ease::InBack, 0.3f));
    // A larger elastic amplitude swings further past the end.
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.1f, Easing::DefaultOvershoot, 2.0f),
              Easing::Evaluate(Ease::OutElastic, 0.1f));
}

// The same eases through a real tween: the value written at each frame is the eased blend.
TEST(Eases, TweenWritesTheEasedValueEachFrame) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(Easing::Name(e));
        // A fresh engine for each ease keeps objects and tweens of the previous pass out of this
        // one. Four quarter-second frames make up the one-second tween exactly.
        HeadlessRunner r(1, {}, 0.25f);
        auto* g = GameObject::Create("g");
        g->GetTransform().SetLocalPosition({10, 0, 0});
        DOLocalMove(g->GetTransform(), {20, 0, 0}, 1.0f).SetEase(e);
        for (int frame = 1; frame <= 4; ++frame) {
            r.Step();
            float t = 0.25f * static_cast<float>(frame);
            // The blend runs from 10 to 20, so InQuad in frame 2 should read 10 + 10 * 0.25 =
            // 12.5.
            EXPECT_NEAR(g->GetTransform().LocalPosition().x, 10 + 10 * Easing::Evaluate(e, t), 1e-4f) << t;
        }
        EXPECT_EQ(g->GetTransform().LocalPosition().x, 20.0f);  // exactly the end value
    }
}

}  // namespace
