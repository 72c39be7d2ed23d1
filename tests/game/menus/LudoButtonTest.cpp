/*
 * Checks how a LudoButton turns a tap into a raised event and its actions, and what is left when
 * the press animation ends, is killed or loses its object. Make builds one button in the middle of
 * a canvas and hooks up both outputs: actions counts the Clicks listener's runs, positions
 * collects what the static OnButtonClick sends. The tests tap, advance time in small amounts and
 * compare these with the button's scale and position.
 */
#include <vector>

#include "WidgetFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune::Testing {
namespace {

using Engine::Vec3;
using Enums::LudoButtonAnimation;

class LudoButtonTest : public WidgetFixture {
protected:
    LudoButton* Make(LudoButtonAnimation animation) {
        Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
        LudoButton* b = UI::WidgetBuilder::MakeIconButton(canvas, "Button", Engine::UiTheme::Star(), {0, 0}, {300, 200},
                                                          Engine::UiTheme::Green, animation);
        b->IconMoveOffset = {-40, 0, 0};
        b->Clicks.AddListener([this] { ++actions; });
        // The event is shared by all LudoButtons, so a click of another button in the same test
        // would be collected too.
        raised = LudoButton::OnButtonClick.Subscribe([this](Vec3 at) { positions.push_back(at); });
        runner.Step();
        return b;
    }
    int actions = 0;
    std::vector<Vec3> positions;
    Engine::Subscription raised;
};

// The expected count serves for both outputs: each run of the actions goes with one raised
// position.
struct DoubleTapCase {
    LudoButtonAnimation animation;
    int actionsAfterDoubleTap;
};

class LudoButtonDoubleTap : public LudoButtonTest, public ::testing::WithParamInterface<DoubleTapCase> {};

// The second tap lands 0.1 s after the first, inside the press animation.
TEST_P(LudoButtonDoubleTap, TapsDuringThePressAnimationAreIgnored) {
    const DoubleTapCase& c = GetParam();
    LudoButton* b = Make(c.animation);
    Engine::Transform& self = b->GetTransform();
    Engine::Transform& icon = b->Icon->GetTransform();
    // Recorded before the tap because the icon's place comes from the builder, while both scales
    // are known to start at 1.
    const Vec3 iconPos = icon.LocalPosition();

    Tap({0, 0});
    bool animated = c.animation != LudoButtonAnimation::None;
    EXPECT_EQ(actions, animated ? 0 : 1) << "the actions wait for the animation";
    RunFor(0.1);
    Tap({10, 10});
    // Long enough for a whole further press, so a second tap that was merely put off would show up
    // in the count.
    RunFor(0.5);
    EXPECT_EQ(actions, c.actionsAfterDoubleTap);
    EXPECT_EQ(positions.size(), static_cast<size_t>(c.actionsAfterDoubleTap));
    EXPECT_FALSE(b->IsBusy());
    // Everything is back where it started.
    EXPECT_NEAR(self.LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(icon.LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(icon.LocalPosition().x, iconPos.x, 1e-3);

    // And a later tap works again.
    Tap({0, 0});
    // One more press on top of the case's count: 2 in all for the animated kinds, 3 for None.
    RunFor(0.3);
    EXPECT_EQ(actions, c.actionsAfterDoubleTap + 1);
}

INSTANTIATE_TEST_SUITE_P(Animations, LudoButtonDoubleTap,
                         ::testing::Values(DoubleTapCase{LudoButtonAnimation::SelfScale, 1},
                                           DoubleTapCase{LudoButtonAnimation::IconScale, 1},
                                           DoubleTapCase{LudoButtonAnimation::IconMove, 1},
                                           // Nothing to wait for: each tap runs at once.
                                           DoubleTapCase{LudoButtonAnimation::None, 2}));

// Looks at three moments: 0.05 s, while the button is pressed in; 0.15 s, when it is still playing
// and no action has run; and 0.25 s, when the single action has run.
TEST_F(LudoButtonTest, ActionsRunWhenTheTwoHalvesOfThePressHavePlayed) {
    LudoButton* b = Make(LudoButtonAnimation::SelfScale);
    Tap({0, 0});
    RunFor(0.05);
    float mid = b->GetTransform().LocalScale().x;
    EXPECT_LT(mid, 0.95f) << "pressed in";
    EXPECT_GT(mid, 0.8f);
    RunFor(0.1);
    EXPECT_EQ(actions, 0);
    RunFor(0.1);
    EXPECT_EQ(actions, 1);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], b->GetTransform().Position());
}

TEST_F(LudoButtonTest, IconMovePushesTheIconByMinusTheOffset) {
    LudoButton* b = Make(LudoButtonAnimation::IconMove);
    float x0 = b->Icon->GetTransform().LocalPosition().x;
    Tap({0, 0});
    // The tap has already played a frame, so one step less brings the icon to its outermost point.
    // The offset is -40, and minus that is +40 from the start.
    RunFor(0.1 - runner.FixedDelta());
    EXPECT_NEAR(b->Icon->GetTransform().LocalPosition().x, x0 + 40, 1.0);
    EXPECT_NEAR(b->GetTransform().LocalScale().x, 1, 1e-6) << "only the icon moves";
}

struct RefusedCase {
    const char* name;
    void (*refuse)(LudoButton&);
};

class LudoButtonRefused : public LudoButtonTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LudoButtonRefused, NeitherAnimatesNorRaisesTheClick) {
    LudoButton* b = Make(LudoButtonAnimation::SelfScale);
    GetParam().refuse(*b);
    runner.Step();
    Tap({0, 0});
    b->GetButton()->Press();  // also when pressed from code
    // Checked frame by frame, since a short squeeze that had sprung back would escape a single
    // look at the end.
    for (int i = 0; i < 6; ++i) {
        runner.Step();
        EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(1, 1, 1)) << GetParam().name;
    }
    EXPECT_FALSE(Engine::Tweens::IsTweening(&b->GetGameObject()));
    EXPECT_TRUE(positions.empty()) << GetParam().name;
    RunFor(0.3);
    EXPECT_EQ(actions, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LudoButtonRefused,
    ::testing::Values(RefusedCase{"button not interactable", [](LudoButton& b) { b.GetButton()->interactable = false; }},
                      RefusedCase{"canvas group not interactable",
                                  [](LudoButton& b) {
                                      // The group sits on the parent canvas, so the refusal has to
                                      // reach the button from an ancestor.
                                      b.GetGameObject().Parent()->AddComponent<Engine::CanvasGroup>()->interactable = false;
                                  }},
                      RefusedCase{"LudoButton disabled", [](LudoButton& b) { b.SetEnabled(false); }}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores: "button not interactable"
        // becomes button_not_interactable. The cast matters because isalnum is undefined for
        // negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A screen that stops every tween must not leave the button squashed and deaf to taps.
TEST_F(LudoButtonTest, KilledAnimationGivesTheButtonBack) {
    LudoButton* b = Make(LudoButtonAnimation::SelfScale);
    Tap({0, 0});
    RunFor(0.05);
    // No frame runs between the kill and the checks, so scale and busy state must be right without
    // one. The interrupted action is dropped, not run early: the count stays 0 until the next tap.
    Engine::Tweens::KillAll();
    EXPECT_FALSE(b->IsBusy());
    EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(actions, 0);
    Tap({0, 0});
    RunFor(0.3);
    EXPECT_EQ(actions, 1);
}

TEST_F(LudoButtonTest, DestroyedMidAnimationRunsNothing) {
    LudoButton* b = Make(LudoButtonAnimation::SelfScale);
    Tap({0, 0});
    Engine::GameObject::Destroy(&b->GetGameObject());
    // Longer than a whole press, so an action or tween that outlived the button would have had
    // time to run.
    RunFor(0.4);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace Kestrune::Testing
