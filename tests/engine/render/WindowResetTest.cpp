// A GPU renderer can lose its textures (SDL_RENDER_TARGETS_RESET: what render targets held;
// SDL_RENDER_DEVICE_RESET: every texture). The window is made here on SDL's offscreen video
// driver with the software renderer, and the reset events go in through its own event pump:
// the static layer must be composed again instead of copied from a lost texture, every texture
// made again, and the picture must stay the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"

namespace Kestrune::Engine::Testing {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ResetCase {
    const char* name;
    Uint32 event;
    bool texturesKept;
};

class WindowReset : public ::testing::TestWithParam<ResetCase> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);  // the window's pixels stay in memory, no GL
        dir = fs::temp_directory_path() / ("kestrune-window-reset-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A still screen with what a frame is made of: a filled backdrop, themed art (tinted
        // copies on the software renderer), text.
        GameObject* canvas = UiBuilder::MakeCanvas("C");
        UiBuilder::MakeFill(canvas, "Backdrop", nullptr, Color::Rgb(0x23306b));
        UiBuilder::MakeImage(canvas, "Card", UiTheme::Panel(), {0, 200}, {800, 600}, Color::Rgb(0xf3f4fa));
        UiBuilder::MakeButton(canvas, "Play", "Play", {0, -400}, {500, 160}, Color::Rgb(0x2f9e44));
        UiBuilder::MakeLabel(canvas, "Title", "Lost and found", 72, {0, 700}, {1000, 120});
        auto owned = std::make_unique<WindowRenderer>(WindowOptions{"reset", 540, 960, false, false});
        window = owned.get();
        ASSERT_TRUE(window->Ok()) << window->Error();
        RenderService::Get().SetRenderer(std::move(owned));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The picture of the next frame.
    std::string Frame(const std::string& name) {
        std::string error;
        EXPECT_TRUE(window->Capture(dir / (name + ".png"), error)) << error;
        runner.Step();
        return Bytes(dir / (name + ".png"));
    }

    HeadlessRunner runner{1};
    WindowRenderer* window = nullptr;
    fs::path dir;
};

TEST_P(WindowReset, TheNextFramesMakeAgainWhatWasLostAndLookTheSame) {
    const Painter* painter = window->GetPainter();
    ASSERT_NE(painter, nullptr);
    runner.StepFrames(3);
    ASSERT_TRUE(painter->StaticLayerCache());
    const std::string before = Frame("before");
    ASSERT_FALSE(before.empty());
    const size_t composed = painter->LayerComposeCount();
    const size_t textures = painter->CachedTextureCount();
    ASSERT_GT(painter->CachedDrawCount(), 0u) << "the still screen comes from the layer";
    ASSERT_GT(textures, 0u);

    SDL_Event e{};
    e.type = GetParam().event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    ASSERT_TRUE(window->PumpEvents());
    EXPECT_EQ(painter->CachedTextureCount(), GetParam().texturesKept ? textures : 0u);

    EXPECT_EQ(Frame("after"), before);
    EXPECT_EQ(Frame("later"), before);
    EXPECT_EQ(painter->LayerComposeCount(), composed + 1) << "composed again once, then copied";
    EXPECT_GT(painter->CachedDrawCount(), 0u);
    EXPECT_EQ(painter->CachedTextureCount(), textures);
    runner.StepFrames(2);
    EXPECT_EQ(painter->LayerComposeCount(), composed + 1);
}

INSTANTIATE_TEST_SUITE_P(Render, WindowReset,
                         ::testing::Values(ResetCase{"TargetsReset", SDL_RENDER_TARGETS_RESET, true},
                                           ResetCase{"DeviceReset", SDL_RENDER_DEVICE_RESET, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestrune::Engine::Testing
