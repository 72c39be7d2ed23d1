/*
 * Plays the demo scene headless at a fixed sixtieth of a second per frame and checks its state
 * after given spans of simulated time. The fixture registers the game scenes and loads the demo
 * before each test body, so every test starts from a newly loaded scene and moves it on only
 * through the runner.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/scenes/DemoScene.h"
#include "game/flow/SceneRegistry.h"

namespace Kestrune::Testing {
namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    DemoSceneTest() {
        RegisterGameScenes(runner.GetEngine());
        runner.LoadScene(DemoScene::Name);
    }
    // Uses the lookup without a null check, so call it only while Runner exists; the glide test
    // asserts that first.
    float RunnerX() { return Engine::GameObject::Find("Runner")->GetRectTransform()->AnchoredPosition().x; }

    Engine::HeadlessRunner runner{5, {}, 1.0f / 60.0f};
};

TEST_F(DemoSceneTest, TheRunnerGlidesBackAndForth) {
    ASSERT_EQ(runner.GetEngine().ActiveScene(), "demo");
    auto* runnerObject = Engine::GameObject::Find("Runner");
    ASSERT_NE(runnerObject, nullptr);
    EXPECT_TRUE(Engine::Tweens::IsTweening(runnerObject));
    const float half = DemoScene::RunnerTravel / 2;
    EXPECT_FLOAT_EQ(RunnerX(), -half);

    runner.RunFor(DemoScene::GlideSeconds / 2);
    EXPECT_NEAR(RunnerX(), 0, 5) << "half way in time is half way in space with an in-out ease";
    runner.RunFor(DemoScene::GlideSeconds / 2);
    EXPECT_NEAR(RunnerX(), half, 1);
    runner.RunFor(DemoScene::GlideSeconds);
    EXPECT_NEAR(RunnerX(), -half, 1) << "a yoyo comes back";
    // Two glides are over and the runner is at -half. Eleven more is an odd number, so it has to
    // end on the other side, at +half.
    runner.RunFor(DemoScene::GlideSeconds * 11);
    EXPECT_NEAR(RunnerX(), half, 1) << "and keeps going";
}

TEST_F(DemoSceneTest, TheRoutineCountsSecondsUntilItsOwnerIsDisabled) {
    auto* ticker = runner.GetEngine().FindObjectOfType<DemoTicker>();
    ASSERT_NE(ticker, nullptr);
    auto* label = ticker->GetComponent<Engine::Text>();
    // The extra 0.05 s is three frames, which keeps the count clear of the exact third second,
    // where rounding of frame times could decide.
    runner.RunFor(3.05);
    EXPECT_EQ(ticker->Ticks(), 3);
    EXPECT_EQ(label->text, "Routine: 3 s");

    ticker->SetEnabled(false);
    runner.RunFor(2);
    EXPECT_EQ(ticker->Ticks(), 3) << "a routine stops with its owner";
    ticker->SetEnabled(true);
    runner.RunFor(1.05);
    EXPECT_EQ(ticker->Ticks(), 4);
}

TEST_F(DemoSceneTest, LoadingAnotherSceneTakesTheDemoAway) {
    runner.StepFrames(10);
    runner.GetEngine().RegisterScene("empty", [] {});
    runner.LoadScene("empty");
    // The lookups wait two frames, so the old objects need not be gone the moment LoadScene
    // returns.
    runner.StepFrames(2);
    EXPECT_EQ(Engine::GameObject::Find("Runner"), nullptr);
    EXPECT_EQ(runner.GetEngine().FindObjectOfType<DemoTicker>(), nullptr);
}

}  // namespace
}  // namespace Kestrune::Testing
