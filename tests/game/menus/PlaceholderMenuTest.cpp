// The way in until the real splash and start screens exist: the splash placeholder moves on to
// the temporary menu, whose set-up popup writes the match settings and starts the match.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/flow/LoadingScene.h"
#include "game/flow/SceneLoader.h"
#include "game/match/GameManager.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/menus/widgets/Popup.h"
#include "game/flow/SceneRegistry.h"
#include "game/scenes/PlaceholderMenu.h"

namespace Kestrune::Testing {
namespace {

using namespace Enums;

// Picks the folder for saved pictures: KESTRUNE_SCREENSHOT_DIR as it stands, else out/screenshots
// under KESTRUNE_SOURCE_DIR, else a folder in the system's temporary directory. The test on the
// first character makes a variable that is set but empty count as unset.
std::filesystem::path ScreenshotDir() {
    if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
    if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
    return std::filesystem::temp_directory_path() / "kestrune-screenshots";
}

// The menu's choice and the match settings are static, so they outlive a scene and a test. They
// are reset both before and after each test, so that no test starts from another's settings.
class PlaceholderFlow : public WidgetFixture {
protected:
    PlaceholderFlow() {
        PlaceholderMenu::ResetChoice();
        GameManager::Reset();
        RegisterGameScenes(E());
        // Records each loaded scene with its time, so a test can count the loads as well as see
        // the last one. The handler writes to loaded through this; loads is declared after that
        // vector and so is destroyed before it.
        loads = E().OnSceneLoaded.Subscribe([this](const std::string& name) { loaded.push_back({name, Now()}); });
    }
    ~PlaceholderFlow() override {
        PlaceholderMenu::ResetChoice();
        GameManager::Reset();
    }
    // Taps the middle of a named, visible object.
    void TapOn(const char* name) {
        // The object is looked up at the moment of the tap, so its scene must be loaded already. A
        // failed ASSERT here leaves only this helper: the calling test is marked as failed but
        // runs on.
        Engine::GameObject* g = Engine::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        Engine::Vec3 p = g->GetTransform().Position();
        Tap({p.x, p.y});
    }
    // Needs a scene with a PlaceholderMenu in it, as the result of the search is dereferenced
    // directly. Call it only after "3. Start" is loaded.
    Popup* SetupPopup() { return E().FindObjectOfType<PlaceholderMenu>()->SetupPopup.Get(); }

    std::vector<std::pair<std::string, double>> loaded;
    Engine::Subscription loads;
};

// One way through the menu and the settings it must end in. The strings in way and options are
// object names handed to TapOn, so they must match the names in the scene.
struct MatchCase {
    const char* name;
    const char* way;  // the menu button
    std::vector<const char*> options;  // tapped in the popup, in order
    GameType type;
    GameMode mode;
    PlayersCount players;
    PlayerColor color;
};

class PlaceholderMatch : public PlaceholderFlow, public ::testing::WithParamInterface<MatchCase> {};

// Goes the whole round: menu, popup, options, loading scene, game, and back to the menu.
// GameManager is checked before the start button for the old values and after it for the chosen
// ones, which pins down the moment of writing.
TEST_P(PlaceholderMatch, SetupWritesTheSettingsAndStartsTheMatchThroughLoading) {
    const MatchCase& c = GetParam();
    runner.LoadScene("3. Start");
    runner.Step();
    EXPECT_FALSE(SetupPopup()->IsOpen());
    TapOn(c.way);
    RunFor(0.25 + Popup::AnimationDuration + 0.05);  // the press, then the popup's opening
    ASSERT_TRUE(SetupPopup()->IsOpen()) << c.name;
    for (const char* option : c.options) {
        TapOn(option);
        RunFor(0.4);
    }
    // Nothing is written before the start button.
    EXPECT_EQ(GameManager::GetGameMode(), GameMode::Classic) << c.name;
    TapOn("Start");
    TapOn("Start");  // a second tap during the press changes nothing
    // Long enough for the press to finish and the loading scene to come up, yet short enough that
    // the game scene has not replaced it.
    RunFor(0.3);
    ASSERT_EQ(E().ActiveScene(), "5. Loading") << c.name;
    EXPECT_EQ(LoadingScene::TargetScene(), SceneLoader::Scene::Game);
    EXPECT_EQ(GameManager::GetGameType(), c.type) << c.name;
    EXPECT_EQ(GameManager::GetGameMode(), c.mode) << c.name;
    EXPECT_EQ(GameManager::GetPlayerCount(), c.players) << c.name;
    EXPECT_EQ(GameManager::GetPlayerColor(), c.color) << c.name;
    ASSERT_TRUE(runner.RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 3)) << c.name;
    // The proof that the second tap on Start did nothing: a second start would have loaded the
    // loading scene twice.
    EXPECT_EQ(std::count_if(loaded.begin(), loaded.end(), [](auto& l) { return l.first == "5. Loading"; }), 1);

    // Leaving the match lands on this menu again, with the last choice preselected.
    auto* leave = E().FindObjectOfType<ConfirmExitPopup>(true);
    ASSERT_NE(leave, nullptr);
    leave->OnClickYes();
    runner.Step();
    EXPECT_EQ(E().ActiveScene(), "3. Start");
    ASSERT_NE(E().FindObjectOfType<PlaceholderMenu>(), nullptr);
    // This menu is a new object in a newly loaded scene, so the choice can only have come from the
    // static state that ResetChoice clears.
    EXPECT_EQ(PlaceholderMenu::CurrentChoice().mode, c.mode);
    EXPECT_EQ(PlaceholderMenu::CurrentChoice().color, c.color);
}

// The first case taps no option and so pins the defaults: classic, two players, blue. The last
// taps Battle and then Classic, and Colour 1 and then Colour 3, so it passes only if the later tap
// of each pair replaces the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderMatch,
    ::testing::Values(MatchCase{"bots with the defaults", "Play vs bots", {}, GameType::WithBot, GameMode::Classic,
                                PlayersCount::Two, PlayerColor::Blue},
                      MatchCase{"pass and play, battle, four, green",
                                "Pass and play",
                                {"Battle", "4", "Colour 2"},
                                GameType::Local,
                                GameMode::Battle,
                                PlayersCount::Four,
                                PlayerColor::Green},
                      MatchCase{"bots, three, yellow; a changed mind counts last",
                                "Play vs bots",
                                {"Battle", "Classic", "3", "Colour 1", "Colour 3"},
                                GameType::WithBot,
                                GameMode::Classic,
                                PlayersCount::Three,
                                PlayerColor::Yellow}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "bots with the
        // defaults" becomes bots_with_the_defaults. The cast is needed because isalnum is
        // undefined for negative char values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PlaceholderFlow, OpenSetupCoversTheMenuAndBackWritesNothing) {
    runner.LoadScene("3. Start");
    runner.Step();
    TapOn("Pass and play");
    RunFor(0.85);
    ASSERT_TRUE(SetupPopup()->IsOpen());
    EXPECT_EQ(SetupPopup()->Content->FindChild("Title")->GetComponent<Engine::Text>()->text, "Pass and play");
    // The left end of "Play vs bots", under the open panel: the menu below must not take it.
    Tap({-360, -190});
    RunFor(0.85);
    // Had the tap gone through, "Play vs bots" would have turned the type into WithBot and changed
    // the title as well.
    EXPECT_EQ(PlaceholderMenu::CurrentChoice().type, GameType::Local);
    EXPECT_EQ(SetupPopup()->Content->FindChild("Title")->GetComponent<Engine::Text>()->text, "Pass and play");

    TapOn("Back");
    RunFor(0.25 + Popup::AnimationDuration + 0.05);
    EXPECT_FALSE(SetupPopup()->IsOpen());
    EXPECT_EQ(E().ActiveScene(), "3. Start");
    // The menu's own choice was Local a moment ago, while GameManager still holds its value from
    // the reset. The two are separate until Start copies one to the other.
    EXPECT_EQ(GameManager::GetGameType(), GameType::WithBot) << "backing out writes nothing";
}

// The menu with its set-up popup open, as a player sees it.
TEST_F(PlaceholderFlow, SetupPictureIsDrawnAndSaved) {
    auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    // SetRenderer takes over the unique_ptr, so this plain pointer is kept for reading pixels and
    // saving the file. It owns nothing.
    Engine::OffscreenRenderer* off = r.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(r));
    runner.LoadScene("3. Start");
    runner.Step();
    TapOn("Play vs bots");
    RunFor(0.85);
    for (const char* option : {"Battle", "3", "Colour 1"}) {
        TapOn(option);
        RunFor(0.4);
    }
    // Reads one colour channel at a canvas position, which is first converted to screen pixels.
    // Channel 0 is red, 1 green and 2 blue: the shift is 16, 8 or 0, so for a pixel 0x20C040
    // channel 1 gives 0xC0, or 192.
    auto brightness = [&](Engine::Vec2 canvas, int channel) {
        Engine::Vec2 p = off->GetViewport().CanvasToScreen(canvas);
        return int((off->PixelAt(int(p.x), int(p.y)) >> (16 - 8 * channel)) & 0xff);
    };
    // Samples every eighth pixel both ways, 68 columns by 120 rows, and masks off the top byte so
    // that only the colour itself makes a difference.
    std::set<uint32_t> colours;
    for (int y = 0; y < 960; y += 8)
        for (int x = 0; x < 540; x += 8) colours.insert(off->PixelAt(x, y) & 0xffffff);
    EXPECT_GT(colours.size(), 150u) << "a real screen, not a flat fill";
    Engine::Vec3 start = Engine::GameObject::Find("Start")->GetTransform().Position();
    Engine::Vec2 green{start.x - 170, start.y};  // left of the caption
    EXPECT_GT(brightness(green, 1), brightness(green, 0) + 60) << "the green start button";
    Engine::Vec3 red = Engine::GameObject::Find("Colour 1")->GetTransform().Position();
    // Compares two channels of the same pixel instead of expecting an exact colour, so a slightly
    // different shade does not break the test.
    EXPECT_GT(brightness({red.x, red.y}, 0), brightness({red.x, red.y}, 2) + 60) << "the red colour chip";

    auto file = ScreenshotDir() / "scene-3start-setup.png";
    ASSERT_TRUE(off->SavePng(file)) << off->Error();
    EXPECT_GT(std::filesystem::file_size(file), 20000u);
}

}  // namespace
}  // namespace Kestrune::Testing
