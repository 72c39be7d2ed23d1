// The development switch's frame rate: in every scene loaded while it is on, counting, and never
// in the way of a tap.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/flow/FpsOverlay.h"
#include "game/session/Session.h"
#include "game/widgets/FPSDisplay.h"

namespace Kestrune {
namespace {

// Both registered scenes hold the same button at the overlay's corner, and both buttons raise the
// one `taps` counter, so a single check serves whichever scene is loaded.
class FpsOverlayTest : public ::testing::Test {
protected:
    FpsOverlayTest() {
        for (const char* name : {"A", "B"})
            E().RegisterScene(name, [this] {
                Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
                // A button right under the overlay's corner.
                Engine::UiBuilder::MakeButton(canvas, "Under", "", {-390, 930}, {300, 80}, Engine::Color::White())
                    ->onClick.AddListener([this] { ++taps; });
            });
    }
    Engine::Runtime& E() { return runner.GetEngine(); }
    // Gives the label's text only when the overlay, its "Label" child and the FPSDisplay on it are
    // all there, and null otherwise, so one pointer test tells on from off.
    static Engine::Text* Shown() {
        Engine::GameObject* overlay = Engine::GameObject::Find(FpsOverlay::Name);
        Engine::GameObject* label = overlay ? overlay->FindInChildren("Label") : nullptr;
        return label && label->GetComponent<Utility::FPSDisplay>() ? label->GetComponent<Engine::Text>() : nullptr;
    }

    Session session;
    Engine::HeadlessRunner runner{3};
    int taps = 0;
};

TEST_F(FpsOverlayTest, OnlyWhileSwitchedOnEverySceneCountsItsFramesAndTapsGoThrough) {
    runner.LoadScene("A");
    runner.Step();
    EXPECT_FALSE(Shown()) << "off unless asked for";
    {
        // The switch lasts as long as this subscription: the closing brace ends it, and the load
        // of B after the block must come up without an overlay.
        Engine::Subscription on = FpsOverlay::ShowInEveryScene(E());
        for (const char* scene : {"A", "B"}) {
            SCOPED_TRACE(scene);
            runner.LoadScene(scene);
            runner.RunFor(1.0);
            Engine::Text* text = Shown();
            ASSERT_TRUE(text);
            // Guards the next line: with fewer than four characters, size() - 4 would wrap round.
            // More than four also leaves room for a number before " FPS".
            ASSERT_GT(text->text.size(), 4u);
            EXPECT_EQ(text->text.substr(text->text.size() - 4), " FPS");
            // std::stod stops at the first character that is no number, so the " FPS" ending does
            // no harm. A delta of 1/60 expects 60, give or take 0.1.
            EXPECT_NEAR(std::stod(text->text), 1.0 / E().GetTime().delta, 0.1) << "the engine's own rate";
            const int before = taps;
            Engine::Input::Get().InjectTap({-390, 930});
            runner.Step();
            EXPECT_EQ(taps, before + 1) << "the overlay takes no taps";
        }
    }
    runner.LoadScene("B");
    runner.Step();
    EXPECT_FALSE(Shown()) << "switched off again";
}

}  // namespace
}  // namespace Kestrune
