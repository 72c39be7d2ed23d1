#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/HeadlessRunner.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"

namespace Kestrune::TestSupport {

// Renders the runner's next frame offscreen at width x height and writes it to `file`. Returns how
// many distinct colours a grid of every `spacing` pixels holds: a picture has many, a blank one
// or two; 0 when nothing could be rendered.
inline size_t ShootFrame(Engine::HeadlessRunner& runner, const std::filesystem::path& file, int width, int height,
                         int spacing) {
    auto& render = Engine::RenderService::Get();
    render.SetRenderer(std::make_unique<Engine::OffscreenRenderer>(width, height));
    runner.Step();
    auto* r = render.As<Engine::OffscreenRenderer>();
    EXPECT_TRUE(r && r->Ok());
    if (!r || !r->Ok()) return 0;
    EXPECT_TRUE(r->SavePng(file)) << r->Error();
    std::set<uint32_t> colors;
    for (int y = 0; y < height; y += spacing)
        for (int x = 0; x < width; x += spacing) colors.insert(r->PixelAt(x, y));
    return colors.size();
}

}  // namespace Kestrune::TestSupport
