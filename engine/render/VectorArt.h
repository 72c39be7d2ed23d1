#pragma once
#include <cairo.h>

#include <functional>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace Kestrune::Engine {

// Cairo helpers for art drawn in code: rounded shapes, gradients and soft shadows.
class VectorArt {
public:
    using DrawFn = std::function<void(cairo_t*, double width, double height)>;

    // Draws `draw` into a new 32-bit ARGB surface of pw x ph pixels, the drawing scaled so that
    // units (uw, uh) fill it. The result is straight (not premultiplied) alpha, as SDL expects.
    static SDL_Surface* Rasterize(int pw, int ph, double uw, double uh, const DrawFn& draw);

    static void SetColor(cairo_t* cr, Color c);
    static void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
    // A vertical gradient over [y0, y1] from `top` to `bottom`, set as the source.
    static void VerticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom);
    // Fills the current path... blurred: a soft shadow `blur` units wide, offset by (dx, dy).
    // Consumes the current path.
    static void SoftShadow(cairo_t* cr, double blur, double dx, double dy, Color color);
    // A rounded card: soft shadow, body gradient, a thin highlight on top and a darker lip below.
    // `inset` leaves room for the shadow around the body.
    static void Card(cairo_t* cr, double w, double h, double radius, double inset, Color top, Color bottom,
                     double lip = 0, double shadowBlur = 0);
    // Box-blurs an ARGB32 image surface in place (three passes, close to a Gaussian).
    static void BlurSurface(cairo_surface_t* surface, int radiusPixels);
};

}  // namespace Kestrune::Engine
