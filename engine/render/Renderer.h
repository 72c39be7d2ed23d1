#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Viewport.h"

namespace Kestrune::Engine {

class Runtime;

// A back-end that turns the scene into pixels once per frame: a window, an offscreen surface,
// or nothing at all (headless).
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderFrame(Runtime& engine) = 0;
    virtual Viewport GetViewport() const = 0;
    virtual bool DrawsPixels() const { return true; }
    // Writes the next frame drawn (or, offscreen, the last one) to a PNG file. False with
    // `error` set when this renderer cannot; a window's picture is written a frame later.
    virtual bool Capture(const std::filesystem::path& path, std::string& error) {
        (void)path;
        error = "this renderer draws no pixels";
        return false;
    }

    // The colour behind everything inside the canvas, and of the letterbox bars outside it.
    Color clearColor = Color::Rgb(0x1b2140);
    Color letterboxColor = Color::Rgb(0x0b0e1c);
};

}  // namespace Kestrune::Engine
