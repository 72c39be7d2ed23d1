/*
 * Draws the widgets' pictures with cairo instead of loading image files. Each method hands Cached
 * a key and a lambda that makes the sprite, and a second lambda inside that one does the painting.
 * The backdrop goes through Sprite::Resizable, the other four through Sprite::FromCairo at a fixed
 * size. Outlines scale with the w and h passed in but stroke widths are plain numbers, so a new
 * sprite size needs its line widths checked too.
 */
#include "game/widgets/WidgetArt.h"

#include <cmath>
#include <numbers>

#include "engine/render/CachedArt.h"
#include "engine/render/RayBackdrop.h"
#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
using std::numbers::pi;
using VA = VectorArt;
constexpr CachedArt Cached("widgets/");
}  // namespace

SpritePtr WidgetArt::TintableBackground() {
    return Cached("background", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            const RayBackdrop backdrop{.top = Color(1, 1, 1, 1),
                                       .bottom = Color(0.42f, 0.42f, 0.46f, 1),
                                       .centreY = 0.45,
                                       .glowRadius = 0.85,
                                       .glow = {1, 1, 1, 0.32},
                                       .rays = 18,
                                       .rayHalfWidth = 0.08,
                                       .rayAlpha = 0.05};
            backdrop.Paint(cr, w, h);
            // A darker rim pulls the eye to the middle.
            cairo_pattern_t* v = cairo_pattern_create_radial(w * 0.5, h * 0.5, h * 0.3, w * 0.5, h * 0.5, h * 0.75);
            // Both circles take their radius from the height. Drawn at 1080 by 1920, the fade runs
            // from 576 to 1440 units out: the middle of the left and right edges, 540 away, stays
            // clear, while a corner, about 1101 away, gets an alpha near 0.17.
            cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.28);
            cairo_set_source(cr, v);
            cairo_paint(cr);
            // The context keeps its own reference to the source, so this releases only the one
            // made here.
            cairo_pattern_destroy(v);
        });
    });
}

SpritePtr WidgetArt::SpinnerArc() {
    return Cached("spinner", [] {
        return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
            // The radius is 64 - 12 = 52. Half of the 16 wide stroke takes the ring out to 60,
            // within the 64 to the edge.
            double cx = w / 2, cy = h / 2, r = w / 2 - 12;
            cairo_set_line_width(cr, 16);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // The tail fades out behind the head, which sits at the top.
            const int pieces = 24;
            double span = 1.5 * pi;
            for (int i = 0; i < pieces; ++i) {
                // A stroke has one source colour, so the fade is built from 24 arcs of 270 / 24 =
                // 11.25 degrees, each a little more opaque. Piece 0 starts at -2 pi and piece 23
                // ends at -pi / 2, the head.
                double a0 = -pi / 2 - span + span * i / pieces, a1 = -pi / 2 - span + span * (i + 1) / pieces;
                cairo_arc(cr, cx, cy, r, a0, a1);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.08 + 0.92 * (i + 1) / pieces);
                cairo_stroke(cr);
            }
        });
    });
}

SpritePtr WidgetArt::Arrow() {
    return Cached("arrow", [] {
        return Sprite::FromCairo(96, 96, [](cairo_t* cr, double w, double h) {
            cairo_move_to(cr, w * 0.16, h * 0.38);
            cairo_line_to(cr, w * 0.52, h * 0.38);
            cairo_line_to(cr, w * 0.52, h * 0.18);
            cairo_line_to(cr, w * 0.88, h * 0.5);
            cairo_line_to(cr, w * 0.52, h * 0.82);
            cairo_line_to(cr, w * 0.52, h * 0.62);
            cairo_line_to(cr, w * 0.16, h * 0.62);
            cairo_close_path(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 8);
            cairo_set_source_rgb(cr, 1, 1, 1);
            // Keeps the path for the fill below. The stroke adds 4 units around the outline,
            // rounding the corners, so the tip at x = 84.5 reaches about 88.5 of 96.
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
        });
    });
}

SpritePtr WidgetArt::SantaHat() {
    return Cached("santa_hat", [] {
        return Sprite::FromCairo(160, 140, [](cairo_t* cr, double w, double h) {
            // The cap: a soft cone bending over to the right.
            cairo_move_to(cr, w * 0.12, h * 0.78);
            cairo_curve_to(cr, w * 0.18, h * 0.35, w * 0.45, h * 0.08, w * 0.78, h * 0.2);
            cairo_curve_to(cr, w * 0.86, h * 0.24, w * 0.9, h * 0.34, w * 0.88, h * 0.46);
            cairo_curve_to(cr, w * 0.8, h * 0.4, w * 0.72, h * 0.42, w * 0.7, h * 0.5);
            cairo_curve_to(cr, w * 0.78, h * 0.6, w * 0.86, h * 0.7, w * 0.88, h * 0.78);
            cairo_close_path(cr);
            VA::VerticalGradient(cr, 0, h * 0.8, Color::Rgb(0xff4d4d), Color::Rgb(0xb3121b));
            cairo_fill(cr);
            // Brim and pompom.
            VA::RoundedRect(cr, w * 0.04, h * 0.7, w * 0.92, h * 0.22, h * 0.11);
            // The brim must come after the cap, whose lower edge at 0.78 of the height it covers
            // by spanning 0.7 to 0.92.
            VA::VerticalGradient(cr, h * 0.7, h * 0.92, Color::Rgb(0xffffff), Color::Rgb(0xd9dde8));
            cairo_fill(cr);
            cairo_arc(cr, w * 0.88, h * 0.5, h * 0.12, 0, 2 * pi);
            VA::VerticalGradient(cr, h * 0.38, h * 0.62, Color::Rgb(0xffffff), Color::Rgb(0xd9dde8));
            cairo_fill(cr);
        });
    });
}

SpritePtr WidgetArt::Badge() {
    return Cached("badge", [] {
        return Sprite::FromCairo(256, 256, [](cairo_t* cr, double w, double h) {
            double cx = w / 2, cy = h / 2, r = w / 2 - 14;
            // With a radius of 114 this lowered circle ends at 248 of 256, leaving 8 units below
            // it for the shadow. The disc is painted afterwards, over it.
            cairo_arc(cr, cx, cy + 6, r, 0, 2 * pi);
            VA::SoftShadow(cr, 10, 0, 0, Color(0, 0, 0, 0.35f));
            cairo_arc(cr, cx, cy, r, 0, 2 * pi);
            VA::VerticalGradient(cr, cy - r, cy + r, Color(1, 1, 1, 1), Color(0.8f, 0.8f, 0.83f, 1));
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * pi);
            cairo_set_line_width(cr, 5);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_stroke(cr);
        });
    });
}

}  // namespace Kestrune::UI
