#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

// Maps the virtual portrait canvas (1080 x 1920 units, origin at its centre, y up) into a window
// of pixels (origin top-left, y down), scaled to fit and letterboxed.
struct Viewport {
    static constexpr float CanvasWidth = 1080;
    static constexpr float CanvasHeight = 1920;

    int pixelWidth = 1080;
    int pixelHeight = 1920;

    float Scale() const {
        return std::min(pixelWidth / CanvasWidth, pixelHeight / CanvasHeight);
    }
    Vec2 Offset() const {
        float s = Scale();
        return {(pixelWidth - CanvasWidth * s) * 0.5f, (pixelHeight - CanvasHeight * s) * 0.5f};
    }
    Vec2 CanvasToScreen(Vec2 c) const {
        float s = Scale();
        Vec2 o = Offset();
        return {o.x + (c.x + CanvasWidth * 0.5f) * s, o.y + (CanvasHeight * 0.5f - c.y) * s};
    }
    Vec2 ScreenToCanvas(Vec2 p) const {
        float s = Scale();
        Vec2 o = Offset();
        return {(p.x - o.x) / s - CanvasWidth * 0.5f, CanvasHeight * 0.5f - (p.y - o.y) / s};
    }
};

}  // namespace Kestrune::Engine
