/*
 * Converts between world and canvas positions by shifting with the object's position and scaling
 * by Zoom(), so the two conversions undo each other.
 */
#include "engine/render/Camera2D.h"

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/render/Viewport.h"

namespace Kestrune::Engine {

// A size of 480 gives 960 / 480 = 2. Zero or negative sizes give 1.
float Camera2D::Zoom() const { return orthographicSize > 0 ? (Viewport::CanvasHeight * 0.5f) / orthographicSize : 1; }

Vec2 Camera2D::WorldToCanvas(Vec3 w) const { return (w.xy() - GetTransform().Position().xy()) * Zoom(); }

Vec2 Camera2D::CanvasToWorld(Vec2 c) const { return c / Zoom() + GetTransform().Position().xy(); }

Camera2D* Camera2D::Main() {
    if (!Runtime::HasCurrent()) return nullptr;
    for (auto* c : Runtime::Current().FindObjectsOfType<Camera2D>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace Kestrune::Engine
