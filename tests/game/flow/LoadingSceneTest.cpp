/*
 * Runs the game's registered scenes headless and checks the way from one scene to another through
 * the Loading scene. A fixture logs each scene load with its engine time, which lets the tests
 * measure how long Loading stayed up and confirm that the target and its arguments arrive. Other
 * tests stay inside the Loading scene and sample its die, label and background frame by frame or
 * visit by visit. The last one draws the scene offscreen, checks some pixels and saves the
 * picture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "game/widgets/DieView.h"
#include "engine/ui/Text.h"
#include "game/scenes/LoadingScene.h"
#include "game/widgets/LoadingText.h"
#include "game/navigation/SceneLoader.h"
#include "game/widgets/BackgroundColorSwitcher.h"
#include "game/widgets/ChristmasItem.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/flow/SceneRegistry.h"
#include "game/match/GameManager.h"
#include "game/match/MatchState.h"
#include "game/session/Session.h"

namespace Kestrune::Testing {
namespace {

using Scene = SceneLoader::Scene;

TEST(SceneLoaderTest, EveryScenesEngineName) {
    const std::pair<Scene, const char*> cases[] = {{Scene::Splash, "1. Splash"},
                                                   {Scene::Login, "2. Login"},
                                                   {Scene::Start, "3. Start"},
                                                   {Scene::Game, "4. Game"},
                                                   {Scene::Loading, "5. Loading"}};
    for (auto [scene, name] : cases) {
        EXPECT_STREQ(SceneLoader::NameOf(scene), name);
        // The enum value is the index into SceneNames, so the order of the enumerators and that of
        // the table must change together.
        EXPECT_EQ(SceneLoader::SceneNames[static_cast<size_t>(scene)], std::string(name));
        EXPECT_EQ(SceneLoader::FromName(name), scene);
    }
    EXPECT_EQ(SceneLoader::FromName("gallery"), std::nullopt);
}

// The game's real scenes, headless, with a record of when each scene was loaded.
class LoadingFlow : public ::testing::Test {
protected:
    // Subscribes before any test loads a scene, so the log holds the first load too.
    LoadingFlow() {
        RegisterGameScenes(E());
        loads = E().OnSceneLoaded.Subscribe([this](const std::string& name) { loaded.push_back({name, Now()}); });
    }
    Engine::Runtime& E() { return runner.GetEngine(); }
    double Now() { return E().GetTime().time; }
    template <typename T>
    T* Find() {
        return E().FindObjectOfType<T>();
    }

    Session session;
    Engine::HeadlessRunner runner{11};
    std::vector<std::pair<std::string, double>> loaded;
    // Declared last and so destroyed first: the callback writes to `loaded` and reads the runner's
    // clock, and must not outlive either.
    Engine::Subscription loads;
};

class LoadWithLoadingScene : public LoadingFlow, public ::testing::WithParamInterface<Scene> {};

TEST_P(LoadWithLoadingScene, ShowsLoadingForTwoSecondsThenTheTarget) {
    const Scene target = GetParam();
    runner.LoadScene("3. Start");
    runner.Step();
    // From a button, inside a frame: Loading comes at the end of that frame.
    Engine::Runtime::Current().GetScheduler().Invoke(0, [target] { SceneLoader::LoadWithLoadingScene(target); });
    ASSERT_TRUE(runner.RunUntil([&] { return E().ActiveScene() == "5. Loading"; }, 1));
    double shown = Now();
    EXPECT_EQ(LoadingScene::TargetScene(), target);
    ASSERT_TRUE(runner.RunUntil([&] { return E().ActiveScene() != "5. Loading"; }, 5));
    // The newest log entry is the target's own load, so this is the time from Loading being seen
    // to the target replacing it.
    double after = loaded.back().second - shown;
    EXPECT_EQ(E().ActiveScene(), SceneLoader::NameOf(target));
    EXPECT_GE(after, LoadingScene::LoadDelay);
    // Three steps of slack for frame rounding: with a 2 s delay and steps of 1/60 s, 2.00 to 2.05
    // s passes.
    EXPECT_LE(after, LoadingScene::LoadDelay + 3 * runner.FixedDelta());
}

// Start is also the scene the test sets out from, so that case covers a return to the same scene.
INSTANTIATE_TEST_SUITE_P(Targets, LoadWithLoadingScene, ::testing::Values(Scene::Game, Scene::Start, Scene::Login));

// What the target's load is to carry passes through the Loading scene: a match chosen as the
// Game scene's arguments is the match that starts, whatever the menu's settings say.
TEST_F(LoadingFlow, TheTargetsArgumentsReachItThroughTheLoadingScene) {
    MatchState::Settings chosen;
    chosen.Mode = Enums::GameMode::Battle;
    chosen.Type = Enums::GameType::Local;
    chosen.Count = Enums::PlayersCount::Four;
    chosen.Color = Enums::PlayerColor::Green;
    GameManager::Reset();
    runner.LoadScene("3. Start");
    runner.Step();
    // `chosen` is captured by value, so the callback owns its copy when the scheduler runs it in a
    // later frame.
    Engine::Runtime::Current().GetScheduler().Invoke(0, [chosen] { SceneLoader::LoadWithLoadingScene(Scene::Game, chosen); });
    ASSERT_TRUE(runner.RunUntil([&] { return E().ActiveScene() == "4. Game"; }, 5));
    const auto& started = MatchState::Get().MatchSettings();
    ASSERT_TRUE(started);
    EXPECT_EQ(started->Mode, chosen.Mode);
    EXPECT_EQ(started->Type, chosen.Type);
    EXPECT_EQ(started->Count, chosen.Count);
    EXPECT_EQ(started->Color, chosen.Color);
}

TEST_F(LoadingFlow, DiePulsesAndSpinsWhileTheLabelCycles) {
    runner.LoadScene("5. Loading", SceneLoader::AfterLoading{Scene::Start, {}});
    auto* die = Find<Kestrune::UI::DieView>();
    auto* label = Find<LoadingText>()->GetComponent<Engine::Text>();
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(label->text, "Loading");

    // The label: a step at once, then every half second, back to no dots after three.
    const char* cycle[] = {"Loading.", "Loading..", "Loading...", "Loading", "Loading."};
    // Taken before the first step, so the first comparison in the loop spans two frames; the later
    // ones span one.
    Engine::Quat previous = die->GetTransform().LocalRotation();
    // Both start outside the range of the pulse, so the first sample replaces them.
    float smallest = 10, largest = 0;
    runner.Step();
    // Three half-seconds (the target comes at 2 s).
    for (int step = 0; step < 3; ++step) {
        // Step 0 reads "Loading." after one frame. Each pass then runs 30 frames, half a second,
        // so step 1 reads "Loading.." and step 2 "Loading...".
        EXPECT_EQ(label->text, cycle[step]) << "step " << step;
        for (int f = 0; f < 30; ++f) {
            runner.Step();
            float s = die->GetTransform().LocalScale().x;
            smallest = std::min(smallest, s);
            largest = std::max(largest, s);
            Engine::Quat now = die->GetTransform().LocalRotation();
            EXPECT_GT(Engine::Quat::Angle(previous, now), 0.5f) << "spins every frame";
            previous = now;
        }
    }
    EXPECT_EQ(label->text, cycle[3]) << "the fourth update takes the dots away";
    // Called by hand: 91 frames, about 1.5 s, have passed, and waiting another half second would
    // run into the change to the target scene.
    Find<LoadingText>()->UpdateText();
    EXPECT_EQ(label->text, cycle[4]);
    EXPECT_EQ(E().ActiveScene(), "5. Loading");
    // Scales are sampled once a frame and may miss the exact peak, hence the tolerance.
    EXPECT_NEAR(largest, LoadingScene::PulseScale, 0.01f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
}

TEST_F(LoadingFlow, EachVisitPicksABackgroundFromThePalette) {
    auto palette = UI::WidgetBuilder::BackgroundPalette();
    std::set<std::tuple<float, float, float>> seen;
    for (int visit = 0; visit < 20; ++visit) {
        runner.LoadScene("5. Loading");
        auto* switcher = Find<UI::BackgroundColorSwitcher>();
        ASSERT_NE(switcher, nullptr);
        Engine::Color c = UI::BackgroundColorSwitcher::CurrentBackground();
        // A count of exactly 1 says that the colour is in the palette and also that the palette
        // does not list it twice.
        EXPECT_EQ(std::count(palette.begin(), palette.end(), c), 1);
        EXPECT_EQ(switcher->ImageRef->color, c) << "applied at once";
        seen.insert({c.r, c.g, c.b});
    }
    // Picks may repeat, so twenty visits need to show only three different colours, not the whole
    // palette.
    EXPECT_GT(seen.size(), 2u);
}

// ---- the picture

struct Rgb {
    int r, g, b;
    // std::set needs an ordering; this one compares red, then green, then blue.
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// KESTRUNE_SCREENSHOT_DIR wins, then out/screenshots under KESTRUNE_SOURCE_DIR, then the system's
// temporary directory. A variable set to an empty string counts as unset.
std::filesystem::path ScreenshotDir() {
    if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
    if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
    return std::filesystem::temp_directory_path() / "kestrune-screenshots";
}

TEST(LoadingScreenshot, LoadingSceneIsDrawnAndSaved) {
    using namespace std::chrono;
    // A fixed date keeps the picture from depending on the day of the run.
    UI::ChristmasItem::SetToday(2026y / December / 20);
    Engine::HeadlessRunner runner{3};
    auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
    // Ownership moves to the RenderService below; this plain pointer stays behind for reading
    // pixels and saving.
    Engine::OffscreenRenderer* off = r.get();
    ASSERT_TRUE(off->Ok()) << off->Error();
    Engine::RenderService::Get().SetRenderer(std::move(r));
    RegisterGameScenes(runner.GetEngine());
    runner.LoadScene("5. Loading");
    // Long enough for the scene to be under way, yet short of the 2 s at which the target would
    // replace it.
    runner.RunFor(1.1);

    auto px = [&](int x, int y) {
        // Red, green and blue sit in the low 24 bits, red highest: 0xFF8040 gives 255, 128, 64.
        uint32_t v = off->PixelAt(x, y);
        return Rgb{int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    };
    // Many colours across the screen: a backdrop, a die, text, a card; not one flat fill.
    std::set<Rgb> colours;
    // Every eighth pixel each way: 68 columns by 120 rows, 8160 samples.
    for (int y = 0; y < 960; y += 8)
        for (int x = 0; x < 540; x += 8) colours.insert(px(x, y));
    EXPECT_GT(colours.size(), 200u);
    // The backdrop carries the picked colour: its hue dominates at the top.
    Engine::Color pick = UI::BackgroundColorSwitcher::CurrentBackground();
    Rgb top = px(20, 20);
    // Pixels run 0 to 255 and Engine::Color 0 to 1, so the channel is scaled first; 0.2 allows
    // about 51 levels of difference.
    EXPECT_NEAR(top.r / 255.0, pick.r, 0.2);
    EXPECT_NEAR(top.g / 255.0, pick.g, 0.2);
    EXPECT_NEAR(top.b / 255.0, pick.b, 0.2);
    // The white die in the middle of the screen (canvas (0, 60) is pixel (270, 450)).
    Rgb die = px(270, 450);
    // The three channels must average above 150: a grey of 151 sums to 453 and passes, so shading
    // on the die is allowed.
    EXPECT_GT(die.r + die.g + die.b, 3 * 150);

    std::filesystem::create_directories(ScreenshotDir());
    auto file = ScreenshotDir() / "loading.png";
    ASSERT_TRUE(off->SavePng(file)) << off->Error();
    // A flat or nearly empty picture compresses to very little, so the size is one more sign that
    // something was drawn.
    EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

}  // namespace
}  // namespace Kestrune::Testing
