/*
 * Gives the painters colour arithmetic, path shapes, gradients and two soft effects on top of
 * cairo. The path helpers add to the current path and leave filling to the caller, the gradient
 * helpers leave a source set for the next fill, and Shadow and Glow draw at once and use the path
 * up.
 */
#include "game/inventory/art/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/VectorArt.h"

namespace Kestrune::Inventory {

using Engine::Color;
using std::numbers::pi;

// From 1 upwards the excess is the share of white mixed in, so 1.16 gives 16% white and 2 or more
// gives plain white; below 1 the channels are scaled and alpha stays.
Color ArtKit::Shade(Color c, float k) {
    if (k >= 1) return Mix(c, Color::White(), std::min(1.0f, k - 1));
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color ArtKit::Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

void ArtKit::Source(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void ArtKit::StarPath(cairo_t* cr, double cx, double cy, double outer, double inner) {
    // Without a new sub-path the first point would be joined by a line to wherever the current
    // path ended.
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -pi / 2 + i * pi / 5;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void ArtKit::EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale would make the matrix singular and put the context into cairo's lasting error
    // state.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    // Path points are already fixed in device space, so dropping the scale here leaves the ellipse
    // intact and lets a later stroke have an even width.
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
    cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void ArtKit::Shadow(cairo_t* cr, double blur, double dx, double dy, Color c) {
    // The copy is kept because the current path is cleared below, before the shape is drawn again
    // on the mask.
    cairo_path_t* path = cairo_copy_path(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    // The path's box in device pixels, grown by the blur's reach.
    double px[4] = {x0 + dx, x1 + dx, x0 + dx, x1 + dx}, py[4] = {y0 + dy, y0 + dy, y1 + dy, y1 + dy};
    double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
    // Under a rotation any corner can become the outermost one, so the box is taken over all four.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &px[i], &py[i]);
        bx0 = std::min(bx0, px[i]);
        by0 = std::min(by0, py[i]);
        bx1 = std::max(bx1, px[i]);
        by1 = std::max(by1, py[i]);
    }
    double bw = blur, bh = 0;
    cairo_user_to_device_distance(cr, &bw, &bh);
    // Half the blur in device pixels: a blur of 10 units at double scale is 20 pixels, giving a
    // radius of 10 and a margin of 32.
    const int radius = static_cast<int>(std::lround(std::abs(bw) / 2));
    const int margin = radius * 3 + 2;
    const int ox = static_cast<int>(std::floor(bx0)) - margin, oy = static_cast<int>(std::floor(by0)) - margin;
    const int w = static_cast<int>(std::ceil(bx1)) + margin - ox, h = static_cast<int>(std::ceil(by1)) + margin - oy;
    if (x1 > x0 && y1 > y0 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
        // Only the shape's coverage is blurred (one channel), then painted in the colour.
        cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* t = cairo_create(tmp);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // Read from the last call back: a point is offset by (dx, dy), mapped to device pixels as
        // on the target, then moved so that the box's corner falls on the mask's origin.
        cairo_translate(t, -ox, -oy);
        cairo_transform(t, &m);
        cairo_translate(t, dx, dy);
        cairo_append_path(t, path);
        cairo_set_source_rgba(t, 0, 0, 0, 1);
        cairo_fill(t);
        cairo_destroy(t);
        Engine::VectorArt::BlurSurface(tmp, radius);
        cairo_save(cr);
        // The mask is already in device pixels, so it must be placed without the user scale.
        cairo_identity_matrix(cr);
        Source(cr, c);
        cairo_mask_surface(cr, tmp, ox, oy);
        cairo_restore(cr);
        cairo_surface_destroy(tmp);
    }
    cairo_path_destroy(path);
}

void ArtKit::Glow(cairo_t* cr, const std::function<void()>& path, Color c, double width) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {7.0, 4.5, 2.8};
    const float alphas[] = {0.10f, 0.16f, 0.30f};
    // The strokes narrow while their alpha rises, so they add up towards the line: width 2 gives
    // 14, 9 and 5.6 units. Stroking clears the path, hence the rebuild on each pass.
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
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(g);
}

void ArtKit::Radial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                    std::initializer_list<std::pair<double, Color>> stops) {
    cairo_pattern_t* g = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgba(g, at, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

void ArtKit::RadialDisc(cairo_t* cr, double cx, double cy, double r0, double r1,
                        std::initializer_list<std::pair<double, Color>> stops) {
    Radial(cr, cx, cy, r0, cx, cy, r1, stops);
    cairo_arc(cr, cx, cy, r1, 0, 2 * pi);
    cairo_fill(cr);
}

}  // namespace Kestrune::Inventory
