#pragma once
#include "engine/render/Renderer.h"

namespace Kestrune::Engine {

// Draws nothing: for tests and tools that only need the game's logic. Reports a full-size
// canvas so input injected in canvas units maps one to one.
class HeadlessRenderer : public Renderer {
public:
    void RenderFrame(Runtime&) override {}
    Viewport GetViewport() const override { return {}; }
    bool DrawsPixels() const override { return false; }
};

}  // namespace Kestrune::Engine
