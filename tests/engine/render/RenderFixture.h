/*
 * Gives render tests an engine without a window and a way to read its pixels. The constructor
 * installs an offscreen renderer in the render service; tests then build a scene, step the runner
 * and sample colours, since a change shows only after a step.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioService.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"

namespace Kestrune::Engine::Testing {

struct Rgb {
    int r, g, b;
};
inline Rgb ToRgb(uint32_t argb) { return {int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)}; }

// A headless engine drawing into an offscreen surface.
class RenderFixture : public ::testing::Test {
protected:
    explicit RenderFixture(int w = 540, int h = 960) {
        auto r = std::make_unique<OffscreenRenderer>(w, h);
        // The service takes ownership, so this plain pointer is taken before the move and is valid
        // only while the service keeps that renderer.
        renderer = r.get();
        RenderService::Get().SetRenderer(std::move(r));
    }
    Runtime& E() { return runner.GetEngine(); }
    Rgb At(int x, int y) const { return ToRgb(renderer->PixelAt(x, y)); }
    // Pixel of a canvas point.
    Rgb AtCanvas(Vec2 c) const {
        // At the default 540 by 960 the scale is 0.5, so canvas (0, 0) reads pixel (270, 480).
        Vec2 s = renderer->GetViewport().CanvasToScreen(c);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Where reviewers find the pictures: $KESTRUNE_SCREENSHOT_DIR, else out/screenshots of the tree.
    static std::filesystem::path ScreenshotDir() {
        if (const char* d = std::getenv("KESTRUNE_SCREENSHOT_DIR"); d && *d) return d;
        if (const char* s = std::getenv("KESTRUNE_SOURCE_DIR"); s && *s) return std::filesystem::path(s) / "out/screenshots";
        return std::filesystem::temp_directory_path() / "kestrune-screenshots";
    }

    HeadlessRunner runner{1};
    OffscreenRenderer* renderer = nullptr;
};

}  // namespace Kestrune::Engine::Testing
