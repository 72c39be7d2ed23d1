#pragma once
#include "engine/core/Math.h"

namespace Kestrune::Engine {

// How a graphic reaches the canvas: UI elements are already in canvas units; world objects go
// through the 2D camera (see Camera2D). Alpha is the product of the canvas groups above.
struct DrawContext {
    float alpha = 1;
    bool world = false;
    Vec2 cameraPosition{};
    float cameraZoom = 1;  // canvas units per world unit

    Vec2 ToCanvas(Vec3 p) const { return world ? (p.xy() - cameraPosition) * cameraZoom : p.xy(); }
    Vec2 FromCanvas(Vec2 c) const { return world ? c / cameraZoom + cameraPosition : c; }
};

}  // namespace Kestrune::Engine
