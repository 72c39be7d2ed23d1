/*
 * Runs tweens on UI components in a headless engine and reads the components between stretches of
 * engine time. The curves that are checked midway are linear, so the expected value there is a
 * plain proportion of the time gone. End values are compared after a little more than the full
 * duration, when the tween must have written its exact target.
 */
#include "UiFixture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace Kestrune::Engine::Testing {
namespace {

class UiTweenTest : public UiFixture {
protected:
    // Initialized after the base class, so the runner and its engine already exist when the canvas
    // is made.
    GameObject* canvas = UiBuilder::MakeCanvas("C");
};

TEST_F(UiTweenTest, FadesColoursAndFillsReachTheirValuesOnTime) {
    auto* group = UiBuilder::MakeNode(canvas, "Group", {0, 0}, {100, 100})->AddComponent<CanvasGroup>();
    Image* img = UiBuilder::MakeImage(canvas, "Timer", nullptr, {0, 0}, {100, 100}, Color(1, 1, 1, 1));
    img->type = ImageType::Filled;
    DOFade(*group, 0, 0.5f).SetEase(Ease::Linear);
    DOFillAmount(*img, 0, 1.0f).SetEase(Ease::Linear);
    DOColor(*img, Color(1, 0, 0, 0.5f), 0.5f).SetEase(Ease::Linear);
    runner.RunFor(0.25);
    // A quarter second is half of the 0.5 s tweens but a quarter of the 1 s fill, hence 0.5 and
    // 0.75. The tolerance allows for time moving in whole frames.
    EXPECT_NEAR(group->alpha, 0.5f, 0.04f);
    EXPECT_NEAR(img->fillAmount, 0.75f, 0.04f);
    EXPECT_NEAR(img->color.g, 0.5f, 0.04f);
    // Now 0.55 s in: the fade and the colour are done, and the fill runs on until 1 s.
    runner.RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(img->color, Color(1, 0, 0, 0.5f));
    runner.RunFor(0.5);
    EXPECT_FLOAT_EQ(img->fillAmount, 0);
}

TEST_F(UiTweenTest, ACounterCountsUpInTheLabel) {
    Text* t = UiBuilder::MakeLabel(canvas, "Coins", "", 40, {0, 0}, {300, 60});
    DOCounter(*t, 100, 250, 1.0f, [](int v) { return std::to_string(v) + " coins"; }).SetEase(Ease::Linear);
    // No frame has run yet, so the counter writes its start value as it is created.
    EXPECT_EQ(t->text, "100 coins");
    runner.RunFor(0.5);
    // stoi stops at the space before "coins". Halfway from 100 to 250 is 175, inside the bounds
    // below.
    int shown = std::stoi(t->text);
    EXPECT_GT(shown, 160);
    EXPECT_LT(shown, 190);
    runner.RunFor(0.6);
    EXPECT_EQ(t->text, "250 coins");
}

TEST_F(UiTweenTest, ATweenOfADestroyedComponentStopsByItself) {
    Image* img = UiBuilder::MakeImage(canvas, "Gone", nullptr, {0, 0}, {100, 100});
    // The handle outlives the image, so it can still be asked whether the tween runs.
    Tween tw = DOFade(*img, 0, 1.0f);
    runner.RunFor(0.2);
    GameObject::Destroy(&img->GetGameObject());
    runner.RunFor(1.0);  // would write into freed memory if it kept going (ASan builds)
    EXPECT_FALSE(tw.IsActive());
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
