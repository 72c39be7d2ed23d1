#include "game/inventory/art/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace Kestrune::Inventory {

using Engine::Color;

Color ArtKit::Shade(Color c, float k) {
    if (k >= 1) return Mix(c, Color::White(), std::min(1.0f, k - 1));
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color ArtKit::Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

void ArtKit::Source(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void ArtKit::StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -Pi / 2 + i * Pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void ArtKit::EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_restore(cr);
}

void ArtKit::SoftEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, c.r, c.g, c.b, c.a * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void ArtKit::Glow(cairo_t* cr, const std::function<void()>& path, Color c, double width) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {7.0, 4.5, 2.8};
    const float alphas[] = {0.10f, 0.16f, 0.30f};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        path();
        cairo_set_line_width(cr, width * widths[i]);
        Source(cr, c.WithAlpha(c.a * alphas[i]));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    path();
    cairo_set_line_width(cr, width);
    Source(cr, Mix(c, Color::White(), 0.35f));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ArtKit::Linear(cairo_t* cr, double x0, double y0, double x1, double y1,
                    std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

void ArtKit::Radial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                    std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

}  // namespace Kestrune::Inventory
