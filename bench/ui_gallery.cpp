// One frame of the widget gallery rendered offscreen at 540 x 960 with SDL's software renderer.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/WidgetGallery.h"

using namespace Kestrune::Engine;

namespace {
struct Gallery {
    Runtime engine{EngineOptions{{}, 1, true}};
    OffscreenRenderer* renderer = nullptr;
    Gallery() {
        auto r = std::make_unique<OffscreenRenderer>(540, 960);
        renderer = r.get();
        RenderService::Get().SetRenderer(std::move(r));
        WidgetGallery::Register(engine);
        engine.LoadScene(WidgetGallery::SceneName);
        // Warm up: art is drawn and text rendered on the first frames only.
        for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    }
};
}  // namespace

// Drawing only (what the renderer costs per frame).
static void BM_GalleryRender(benchmark::State& state) {
    Gallery g;
    for (auto _ : state) g.renderer->RenderFrame(g.engine);
    state.SetLabel("540x960 software");
}
BENCHMARK(BM_GalleryRender)->Unit(benchmark::kMillisecond);

// A whole frame: updates (a tumbling die, counting timers), layout, drawing.
static void BM_GalleryFrame(benchmark::State& state) {
    Gallery g;
    for (auto _ : state) g.engine.Step(1.0f / 60);
    state.SetLabel("540x960 software");
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond);
