#pragma once
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/DrawContext.h"

namespace Kestrune::Engine {

class Runtime;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1;             // product of the canvas groups above
    bool blocksRaycasts = true;  // false below a group that lets taps through
};

struct UiLayer {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
    std::vector<UiDrawItem> items;  // in drawing order
};

// Everything that is drawn this frame, in drawing order: camera canvases, world sprites,
// overlay canvases. Hit testing walks the same lists backwards, so what is seen on top is what
// receives a tap.
struct UiScene {
    std::vector<UiLayer> background;  // ScreenSpaceCamera canvases
    std::vector<UiDrawItem> world;    // sorted by sortingOrder
    std::vector<UiLayer> overlay;     // ScreenSpaceOverlay canvases
    DrawContext worldContext;

    static UiScene Collect(Runtime& engine);
};

}  // namespace Kestrune::Engine
