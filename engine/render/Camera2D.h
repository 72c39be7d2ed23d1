#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Kestrune::Engine {

// The 2D orthographic camera of world-space objects (the board, pieces, dice of a match).
//
// Convention: world units are mapped onto the virtual canvas. The camera's object position is
// the world point shown at the canvas centre; `orthographicSize` is half of the visible height in
// world units, so the canvas shows 2 * orthographicSize world units from bottom to top and
// (1080 / 1920) of that across. y points up, like the canvas. With no camera in the scene (or the
// default size of 960) one world unit is one canvas unit and the world origin is the canvas centre.
//
// World sprites are drawn after ScreenSpaceCamera canvases and before ScreenSpaceOverlay ones.
class Camera2D : public Component {
public:
    float orthographicSize = 960;

    // Canvas units per world unit.
    float Zoom() const;
    Vec2 WorldToCanvas(Vec3 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
    // The first active camera of the running engine, or null.
    static Camera2D* Main();
};

}  // namespace Kestrune::Engine
