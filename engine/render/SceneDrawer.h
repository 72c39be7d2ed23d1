#pragma once

namespace Kestrune::Engine {

class Runtime;
class Painter;
struct Viewport;
struct Color;

// Draws the engine's scene with a painter: camera canvases, world sprites, overlay canvases.
class SceneDrawer {
public:
    static void Draw(Runtime& engine, Painter& painter, const Viewport& viewport, const Color& clear,
                     const Color& letterbox);
};

}  // namespace Kestrune::Engine
