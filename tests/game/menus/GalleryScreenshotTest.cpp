/*
 * Renders the widget gallery off screen and checks it through sampled pixels and the state of the
 * scene's objects. The fixture hands an offscreen renderer to the render service and registers the
 * game's scenes. Each test then loads a scene on the headless runner, lets it run for a while and
 * reads the picture through a borrowed renderer pointer. Both tests save a PNG in the screenshot
 * folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/EventSystem.h"
#include "game/widgets/BackgroundColorSwitcher.h"
#include "game/widgets/ChristmasItem.h"
#include "game/widgets/NetworkChecker.h"
#include "game/menus/WidgetGalleryPage.h"
#include "game/flow/SceneRegistry.h"
#include "game/services/Utils.h"
#include "game/session/Session.h"

namespace Kestrune::Testing {
namespace {

using namespace std::chrono;

// The first variable names the folder itself, the second a root that gets out/screenshots below
// it. An empty variable counts as unset. Nothing is created here, so callers make the folder
// before they save.
std::filesystem::path ScreenshotDir() {
    if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
    if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
    return std::filesystem::temp_directory_path() / "kestrune-screenshots";
}

class GalleryScreenshot : public ::testing::Test {
protected:
    GalleryScreenshot() {
        UI::ChristmasItem::SetToday(2026y / December / 20);
        auto r = std::make_unique<Engine::OffscreenRenderer>(540, 960);
        // Taken before the move: afterwards the service owns the renderer and r is null.
        off = r.get();
        Engine::RenderService::Get().SetRenderer(std::move(r));
        RegisterGameScenes(runner.GetEngine());
    }
    // Samples every eighth pixel both ways, 68 columns by 120 rows. The mask drops the top byte,
    // so pixels that differ only there count as one colour.
    size_t Colours() const {
        std::set<uint32_t> seen;
        for (int y = 0; y < 960; y += 8)
            for (int x = 0; x < 540; x += 8) seen.insert(off->PixelAt(x, y) & 0xffffff);
        return seen.size();
    }
    // Average brightness of a block of pixels around a canvas point.
    int Brightness(Engine::Vec2 canvas) const {
        Engine::Vec2 s = off->GetViewport().CanvasToScreen(canvas);
        int sum = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                uint32_t v = off->PixelAt(int(s.x) + dx, int(s.y) + dy);
                sum += int((v >> 16) & 0xff) + int((v >> 8) & 0xff) + int(v & 0xff);
            }
        // The block is 7 by 7 pixels with three channels each, so 147 values are averaged: pure
        // white gives 255, black 0.
        return sum / (49 * 3);
    }
    void Tap(Engine::Vec2 p) {
        Engine::Input::Get().InjectTap(p);
        runner.Step();
    }

    // Declared before the runner, so it is built first and destroyed after it.
    Session session;
    Engine::HeadlessRunner runner{1};
    Engine::OffscreenRenderer* off = nullptr;
};

TEST_F(GalleryScreenshot, WidgetsTabIsDrawnAndSaved) {
    runner.LoadScene(UI::WidgetGalleryPage::WidgetsSceneName);
    runner.RunFor(1.0);
    EXPECT_GT(Colours(), 250u);
    // The cards are white panels over the dark backdrop.
    EXPECT_GT(Brightness({420, 500}), 200) << "LudoButton card";
    EXPECT_LT(Brightness({-530, -950}), 120) << "backdrop";
    std::filesystem::create_directories(ScreenshotDir());
    auto file = ScreenshotDir() / "gallery-widgets.png";
    ASSERT_TRUE(off->SavePng(file)) << off->Error();
    EXPECT_GT(std::filesystem::file_size(file), 20000u);
}

TEST_F(GalleryScreenshot, TabsSwitchPagesAndThePreviewShowsTheOfflineOverlay) {
    runner.LoadScene(UI::WidgetGalleryPage::SceneName);
    runner.RunFor(0.5);
    auto& e = runner.GetEngine();
    auto* page = [&]() -> Engine::GameObject* {
        for (auto* root : e.Roots())
            if (auto* p = root->FindChild("Widgets Page")) return p;
        return nullptr;
    }();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->ActiveSelf());
    Tap({180, 628});  // "GAME WIDGETS"
    runner.RunFor(0.3);
    EXPECT_TRUE(page->ActiveSelf()) << "after the press animation";

    // No checker exists until the preview asks for one, so the one found below came from the tap.
    EXPECT_EQ(e.FindObjectOfType<NetworkChecker>(), nullptr);
    Tap({248, -850});  // "GO OFFLINE"
    runner.RunFor(0.3);
    auto* checker = e.FindObjectOfType<NetworkChecker>();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->GetComponent<Engine::Canvas>()->Enabled());
    std::filesystem::create_directories(ScreenshotDir());
    ASSERT_TRUE(off->SavePng(ScreenshotDir() / "network-overlay.png")) << off->Error();
    // The preview has to end by itself in this time. The same checker is read again, so it must
    // hide and not be destroyed.
    runner.RunFor(4.0);
    EXPECT_FALSE(checker->GetComponent<Engine::Canvas>()->Enabled()) << "back online after the preview";
}

}  // namespace
}  // namespace Kestrune::Testing
