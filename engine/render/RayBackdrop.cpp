/*
 * Paints the gradient, then the glow, then all rays as one path.
 */
#include "engine/render/RayBackdrop.h"

#include <numbers>

#include "engine/render/VectorArt.h"

namespace Kestrune::Engine {

void RayBackdrop::Paint(cairo_t* cr, double w, double h) const {
    VectorArt::VerticalGradient(cr, 0, h, top, bottom);
    cairo_paint(cr);
    const double cx = w * 0.5, cy = h * centreY;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w * glowRadius);
    cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, glow.a);
    // Cairo extends this stop outwards, so nothing is tinted past the radius.
    cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < rays; ++i) {
        // Turns add up: 12 rays step 30 degrees each, the last ending at 360.
        cairo_rotate(cr, 2 * std::numbers::pi / rays);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, h * 1.2, -h * rayHalfWidth);
        cairo_line_to(cr, h * 1.2, h * rayHalfWidth);
        cairo_close_path(cr);
    }
    // Points were transformed as they were added, so the path stays put.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, rayAlpha);
    // One fill, so overlapping rays don't stack their alpha.
    cairo_fill(cr);
}

}  // namespace Kestrune::Engine
