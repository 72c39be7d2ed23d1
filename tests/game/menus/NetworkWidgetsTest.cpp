/*
 * Checks two ways of telling the player that the network is gone: an overlay that watches the
 * connection by itself, and a panel that swaps its content for an alert. Tests flip the connection
 * with Utils::ForceOffline, advance frames or call the widget, then read which objects show. With
 * the network back, the retry of either one leads to the splash scene. A last check, without a
 * fixture, compares the overlay's default icon codes with the font.
 */
#include <SDL_ttf.h>

#include <string>

#include "WidgetFixture.h"
#include "engine/render/FontLibrary.h"
#include "game/navigation/SceneLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "game/widgets/NetworkAlertUI.h"
#include "game/widgets/NetworkChecker.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune::Testing {
namespace {


class NetworkCheckerTest : public WidgetFixture {
protected:
    NetworkChecker* Make() {
        NetworkChecker* c = UI::WidgetBuilder::MakeNetworkChecker();
        // The codes are hexadecimal code points: "41" is 65, the letter A.
        c->WifiSteps = {"41", "42", "43"};  // A, B, C: easy to read back
        return c;
    }
    // Hiding switches off the canvas only, so a hidden checker can still notice the next loss of
    // the network.
    static bool Shown(NetworkChecker* c) { return c->GetComponent<Engine::Canvas>()->Enabled(); }
    static std::string Icon(NetworkChecker* c) { return c->IconText->text; }
};

TEST_F(NetworkCheckerTest, LosingTheNetworkShowsTheOverlayInTheSameFrame) {
    NetworkChecker* c = Make();
    runner.Step();
    Frames(3);
    EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(c->IsAnimating());

    Utils::ForceOffline(true);
    runner.Step();
    EXPECT_TRUE(Shown(c));
    EXPECT_EQ(Icon(c), "A") << "the first frame at once";
    // One code per second: B after 1 s, C after 2 s, and A again after 3 s.
    RunFor(1.0);
    EXPECT_EQ(Icon(c), "B");
    RunFor(1.0);
    EXPECT_EQ(Icon(c), "C");
    RunFor(1.0);
    EXPECT_EQ(Icon(c), "A") << "wraps after the last frame";

    Utils::ForceOffline(false);
    runner.Step();
    EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(c->IsAnimating());
    RunFor(3.0);
    EXPECT_EQ(Icon(c), "A") << "the animation stopped";

    // Losing it again goes on from the next frame of the cycle.
    Utils::ForceOffline(true);
    runner.Step();
    EXPECT_TRUE(Shown(c));
    // A was the last code shown, so B is next: hiding the overlay does not reset the cycle.
    EXPECT_EQ(Icon(c), "B");
}

TEST_F(NetworkCheckerTest, StartingOfflineShowsTheOverlayOnTheFirstFrame) {
    Utils::ForceOffline(true);
    NetworkChecker* c = Make();
    runner.Step();
    EXPECT_TRUE(Shown(c));
    EXPECT_TRUE(c->IsAnimating());
    // Two timers would each move the icon on and show C by now.
    RunFor(1.0);
    EXPECT_EQ(Icon(c), "B") << "one frame per second, not two timers";
}

TEST_F(NetworkCheckerTest, OverlayTakesTheTapsOfTheScreenBelow) {
    int clicks = 0;
    Engine::GameObject* screen = Engine::UiBuilder::MakeCanvas("Screen", 0);
    Engine::UiBuilder::MakeButton(screen, "Play", "", {0, 700}, {400, 200}, Engine::Color::White())
        ->onClick.AddListener([&] { ++clicks; });
    // The checker exists but is hidden for the first tap, which must get through. The same tap
    // after going offline must leave the count at 1.
    Make();
    runner.Step();
    Tap({0, 700});
    EXPECT_EQ(clicks, 1);
    Utils::ForceOffline(true);
    runner.Step();
    Tap({0, 700});
    EXPECT_EQ(clicks, 1);
}

TEST_F(NetworkCheckerTest, TryAgainStartsOverFromTheSplashScreen) {
    // An empty scene under the splash name is enough for the load to succeed without building the
    // real one.
    E().RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Splash), [] {});
    Utils::ForceOffline(true);
    Make();
    runner.Step();
    // No frame runs between this and the tap, so the overlay is still up and its button can be
    // hit.
    Utils::ForceOffline(false);
    Tap({0, -255});  // the overlay's button; the overlay hides in this frame, the tap was earlier
    RunFor(0.4);
    EXPECT_EQ(E().ActiveScene(), "1. Splash");
}

TEST_F(NetworkCheckerTest, AFrameThatIsNoCodePointIsReportedAndSkipped) {
    std::string reported;
    E().OnUncaughtError = [&](const std::string& what) { reported = what; };
    NetworkChecker* c = Make();
    // "zz" is no hexadecimal number. Its error goes to the engine's handler during the step, and
    // the bad entry still uses up its second: B appears after 1 s.
    c->WifiSteps = {"zz", "42"};
    Utils::ForceOffline(true);
    runner.Step();
    EXPECT_NE(reported.find("zz"), std::string::npos);
    RunFor(1.0);
    EXPECT_EQ(Icon(c), "B");
}

// The overlay's icon frames must be glyphs the UI font really has, or it shows empty boxes.
TEST(NetworkCheckerFont, DefaultFramesAreGlyphsOfTheShippedFont) {
    TTF_Font* font = Engine::FontLibrary::Get(Engine::FontStyle::Regular, 64);
    ASSERT_NE(font, nullptr) << Engine::FontLibrary::Problem();
    auto steps = UI::WidgetBuilder::DefaultWifiSteps();
    ASSERT_GE(steps.size(), 2u);
    for (const std::string& s : steps) {
        // Parsed in base 16; a code that does not start with a hexadecimal digit throws and fails
        // the test.
        uint32_t cp = static_cast<uint32_t>(std::stoul(s, nullptr, 16));
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << s;
    }
}

// ---- the panel variant

class NetworkAlertTest : public WidgetFixture {
protected:
    // All five references are set inside the scope, which closes before the first frame runs.
    // Tests choose the network state before calling this, since the panel looks at it when it is
    // enabled.
    void Build() {
        {
            Building scope(E());
            Engine::GameObject* canvas = Engine::UiBuilder::MakeCanvas("Canvas");
            content = Engine::UiBuilder::MakeNode(canvas, "Content", {0, 0}, {100, 100});
            alert = Engine::UiBuilder::MakeNode(canvas, "Alert", {0, 0}, {100, 100});
            error = Engine::UiBuilder::MakeNode(alert, "Error", {0, 0}, {100, 100});
            button = Engine::UiBuilder::MakeButton(alert, "Try Again", NetworkAlertUI_Caption(), {0, -300}, {400, 140},
                                                   Engine::Color::White());
            // ExpectNormalButton reads the alpha of this group, so the button needs one.
            button->GetGameObject().AddComponent<Engine::CanvasGroup>();
            ui = canvas->AddComponent<UI::NetworkAlertUI>();
            ui->ContentObject = content;
            ui->AlertObject = alert;
            ui->NetworkError = error;
            ui->ButtonRef = button;
            ui->ButtonText = button->GetGameObject().FindChild("Label")->GetComponent<Engine::Text>();
        }
        runner.Step();
    }
    static const char* NetworkAlertUI_Caption() { return UI::NetworkAlertUI::TryAgainCaption; }
    // The look of a button that is not waiting for anything: usable, fully opaque and with its
    // first caption.
    void ExpectNormalButton() {
        EXPECT_TRUE(button->interactable);
        EXPECT_EQ(button->GetComponent<Engine::CanvasGroup>()->alpha, 1);
        EXPECT_EQ(ui->ButtonText->text, "Try Again");
    }

    Engine::GameObject *content = nullptr, *alert = nullptr, *error = nullptr;
    Engine::Button* button = nullptr;
    UI::NetworkAlertUI* ui = nullptr;
};

TEST_F(NetworkAlertTest, ShowsContentOrAlertAsTheNetworkIsWhenEnabled) {
    Build();
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(alert->ActiveSelf());

    Utils::ForceOffline(true);
    // Switched on by hand, so that the check below proves that enabling the panel hides an old
    // error.
    error->SetActive(true);
    ui->SetEnabled(false);
    ui->SetEnabled(true);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_TRUE(alert->ActiveSelf());
    EXPECT_FALSE(error->ActiveSelf());

    Utils::ForceOffline(false);
    // Regaining focus is the other occasion for a new look at the network; here the panel stays
    // enabled.
    ui->OnApplicationFocus(true);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FALSE(alert->ActiveSelf());
}

TEST_F(NetworkAlertTest, TryAgainWithoutNetworkShowsTheErrorAndKeepsTheButton) {
    Utils::ForceOffline(true);
    Build();
    ui->TryAgain();
    EXPECT_TRUE(error->ActiveSelf());
    ExpectNormalButton();
    // A scene change waits for the end of a frame, so without this step the check below would
    // prove nothing.
    runner.Step();
    EXPECT_NE(E().ActiveScene(), "1. Splash");
}

TEST_F(NetworkAlertTest, TryAgainWithNetworkLoadsSplash) {
    E().RegisterScene("1. Splash", [] {});
    // Offline while building, so that the alert and its button are up and can be tapped; online
    // again before the tap, so that the retry succeeds.
    Utils::ForceOffline(true);
    Build();
    Utils::ForceOffline(false);
    // As the button does it: inside a frame, so the scene changes at its end.
    bool interactable = false, errorShown = true;
    std::string caption;
    button->onClick.AddListener([&] { ui->TryAgain(); });
    // Runs in the same click after TryAgain and copies the state while the old scene still stands.
    // After the tap those objects may be gone, so the checks read the copies.
    button->onClick.AddListener([&] {
        interactable = button->interactable;
        caption = ui->ButtonText->text;
        errorShown = error->ActiveSelf();
    });
    Tap({0, -300});
    // The three locals start with values that differ from the expected ones, so these checks also
    // fail if the listener never ran.
    EXPECT_TRUE(interactable);
    EXPECT_EQ(caption, "Try Again");
    EXPECT_FALSE(errorShown);
    EXPECT_EQ(E().ActiveScene(), "1. Splash");
}

}  // namespace
}  // namespace Kestrune::Testing
