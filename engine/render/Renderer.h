#pragma once
#include "engine/core/Math.h"
#include "engine/render/Viewport.h"

namespace Kestrune::Engine {

class Engine;

// A back-end that turns the scene into pixels once per frame: a window, an offscreen surface,
// or nothing at all (headless).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderFrame(Engine& engine) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual bool DrawsPixels() const { return true; }

    // The colour behind everything inside the canvas, and of the letterbox bars outside it.
    Color clearColor = Color::Rgb(0x1b2140);
    Color letterboxColor = Color::Rgb(0x0b0e1c);
};

}  // namespace Kestrune::Engine
