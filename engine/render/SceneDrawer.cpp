/*
 * Draws one frame by collecting the UI scene and handing its items to the painter back to front:
 * background, world, overlay.
 */
#include "engine/render/SceneDrawer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Painter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace Kestrune::Engine {

void SceneDrawer::Draw(Runtime& engine, Painter& painter, const Viewport& viewport, const Color& clear,
                       const Color& letterbox) {
    painter.BeginFrame(viewport, clear, letterbox);
    UiScene scene = UiScene::Collect(engine);
    // The context is taken by value, so setting an item's alpha leaves the shared worldContext
    // unchanged for the next item.
    auto drawItem = [&](const UiDrawItem& item, DrawContext ctx) {
        ctx.alpha = item.alpha;
        if (ctx.alpha <= 0.002f) return;
        // Catching per item lets the remaining items draw and EndFrame still close the frame.
        try {
            item.graphic->Draw(painter, ctx);
        } catch (const std::exception& e) {
            engine.ReportError(std::string("drawing failed: ") + e.what());
        }
    };
    auto drawLayers = [&](const std::vector<UiLayer>& layers) {
        for (const auto& l : layers)
            for (const auto& item : l.items) drawItem(item, DrawContext{});
    };
    drawLayers(scene.background);
    for (const auto& item : scene.world) drawItem(item, scene.worldContext);
    drawLayers(scene.overlay);
    painter.EndFrame();
}

}  // namespace Kestrune::Engine
