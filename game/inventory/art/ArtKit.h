#pragma once
#include <cairo.h>

#include <functional>

#include "engine/core/Math.h"

namespace Kestrune::Inventory {

// Small cairo helpers shared by the design painters.
class ArtKit {
public:
    static Engine::Color Shade(Engine::Color c, float k);          // k < 1 darker, > 1 brighter
    static Engine::Color Mix(Engine::Color a, Engine::Color b, float t);
    static void Source(cairo_t* cr, Engine::Color c);

    // A five-pointed star path centred at (cx, cy), point up.
    static void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner);
    static void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
    // A radial fade from `c` at the centre to transparent at the rim, over an ellipse.
    static void SoftEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Engine::Color c);
    // Fills the current path blurred, offset by (dx, dy): a soft shadow `blur` units wide. Works
    // on the path's own box only, so a small shadow on a large picture stays cheap. Consumes the path.
    static void Shadow(cairo_t* cr, double blur, double dx, double dy, Engine::Color c);
    // Strokes the path that `path` builds with a neon glow: wide faint strokes, then a bright core.
    static void Glow(cairo_t* cr, const std::function<void()>& path, Engine::Color c, double width);
    // A linear gradient from (x0, y0) to (x1, y1) through the given stops, set as the source.
    static void Linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                       std::initializer_list<std::pair<double, Engine::Color>> stops);
    static void Radial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                       std::initializer_list<std::pair<double, Engine::Color>> stops);
    // A disc of radius r1 around (cx, cy) filled with a radial gradient from r0 out to its rim.
    static void RadialDisc(cairo_t* cr, double cx, double cy, double r0, double r1,
                           std::initializer_list<std::pair<double, Engine::Color>> stops);
};

}  // namespace Kestrune::Inventory
