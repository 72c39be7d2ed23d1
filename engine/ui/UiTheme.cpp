/*
 * Paints the UI's stock pictures with cairo. Each method gives Cached a name of its own and a
 * lambda that makes the sprite; the lambdas capture nothing, so a name stands for one fixed
 * design. Resizable sprites work out their proportions from the width and height they are painted
 * at, while icons are painted on a fixed pixel canvas. Shapes are layered from back to front, and
 * cairo's y grows downwards, so a larger y is lower in the picture.
 */
#include "engine/ui/UiTheme.h"

#include <cmath>
#include <numbers>

#include "engine/render/CachedArt.h"
#include "engine/render/RayBackdrop.h"
#include "engine/render/VectorArt.h"

namespace Kestrune::Engine {
namespace {
using std::numbers::pi;
using VA = VectorArt;
constexpr CachedArt Cached("ui/");
}  // namespace

SpritePtr UiTheme::Button() {
    return Cached("button", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            // The margin leaves room for the shadow, and the lip is the darker edge under the
            // face. At h = 100, m is 7, lip 8 and bh 78: the face ends at 85 and the lip at 93,
            // which is h - m.
            double m = std::min(h * 0.07, 14.0), lip = h * 0.08;
            double bw = w - 2 * m, bh = h - 2 * m - lip;
            double r = std::min(bh * 0.42, 44.0);
            VA::RoundedRect(cr, m, m + lip * 1.5, bw, bh, r);
            VA::SoftShadow(cr, m * 1.6, 0, 0, Color(0, 0, 0, 0.45f));
            // The same shape as the face, one lip lower. The face painted over it hides all but
            // its bottom edge.
            VA::RoundedRect(cr, m, m + lip, bw, bh, r);
            VA::SetColor(cr, Color(0.6f, 0.6f, 0.62f, 1));
            cairo_fill(cr);
            VA::RoundedRect(cr, m, m, bw, bh, r);
            VA::VerticalGradient(cr, m, m + bh, Color(1, 1, 1, 1), Color(0.84f, 0.84f, 0.86f, 1));
            cairo_fill(cr);
            // Gloss over the upper half.
            VA::RoundedRect(cr, m + bh * 0.08, m + bh * 0.07, bw - bh * 0.16, bh * 0.45, r * 0.8);
            // The gradient runs a little past the gloss at both ends, so the gloss shows neither
            // end colour in full.
            VA::VerticalGradient(cr, m, m + bh * 0.55, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.05f));
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::Panel() {
    return Cached("panel", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            // Fixed values, so corners and margin look the same on a small and a large panel. A
            // size of 600 by 400 leaves a card of 544 by 344.
            double m = 28, r = 56;
            VA::RoundedRect(cr, m, m + 10, w - 2 * m, h - 2 * m, r);
            VA::SoftShadow(cr, 44, 0, 6, Color(0, 0, 0, 0.42f));
            VA::RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
            VA::VerticalGradient(cr, m, h - m, Color(1, 1, 1, 1), Color(0.93f, 0.94f, 0.97f, 1));
            cairo_fill(cr);
            // A stroke is centred on its path. Moving the path in by 1.5, half the line width,
            // keeps the line's outer side on the card's edge, and the radius shrinks by the same
            // amount to keep the corners parallel.
            VA::RoundedRect(cr, m + 1.5, m + 1.5, w - 2 * m - 3, h - 2 * m - 3, r - 1.5);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    });
}

SpritePtr UiTheme::Pill() {
    return Cached("pill", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            double m = std::min(6.0, h * 0.08);
            // A radius of half the inner height makes the ends semicircles: at h = 100 the margin
            // is 6, the inner height 88 and the radius 44.
            VA::RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
            VA::VerticalGradient(cr, m, h - m, Color(1, 1, 1, 1), Color(0.86f, 0.86f, 0.88f, 1));
            cairo_fill(cr);
            VA::RoundedRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, (h - 2 * m) / 2 - 2);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    });
}

SpritePtr UiTheme::Field() {
    return Cached("field", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            double r = std::min(h * 0.3, 30.0);
            // The inset of 2 leaves room for the outer half (1.5) of the border stroked on this
            // same outline below.
            VA::RoundedRect(cr, 2, 2, w - 4, h - 4, r);
            VA::SetColor(cr, Color(0.9f, 0.91f, 0.95f, 1));
            cairo_fill(cr);
            // Inner shadow along the top edge: the field sits below the card's surface.
            cairo_save(cr);
            VA::RoundedRect(cr, 2, 2, w - 4, h - 4, r);
            // cairo_paint covers everything within the clip, so the clip keeps the shading inside
            // the rounded corners. The restore must come before the border, or the border's outer
            // half would be clipped away.
            cairo_clip(cr);
            VA::VerticalGradient(cr, 2, 2 + h * 0.3, Color(0, 0, 0, 0.12f), Color(0, 0, 0, 0));
            cairo_paint(cr);
            cairo_restore(cr);
            // The outline is laid again because cairo_clip consumed the previous path.
            VA::RoundedRect(cr, 2, 2, w - 4, h - 4, r);
            cairo_set_source_rgba(cr, 0.75, 0.78, 0.88, 1);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    });
}

SpritePtr UiTheme::BarTrack() {
    return Cached("bar_track", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            VA::RoundedRect(cr, 0, 0, w, h, h / 2);
            // Translucent black darkens whatever lies beneath, and more so at the top, which makes
            // the track look hollow.
            VA::VerticalGradient(cr, 0, h, Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.18f));
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::BarFill() {
    return Cached("bar_fill", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            // The margin lets a track of the same height show around the fill: at h = 50 it is 6,
            // leaving a bar 38 high.
            double m = h * 0.12;
            VA::RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
            VA::VerticalGradient(cr, m, h - m, Color(1, 1, 1, 1), Color(0.8f, 0.8f, 0.82f, 1));
            cairo_fill(cr);
            // A highlight along the upper part, with a radius of half its height so that its ends
            // are round. At h = 50 it starts 10 from the top and is 13 high.
            VA::RoundedRect(cr, m + h * 0.12, m + h * 0.08, w - 2 * m - h * 0.24, h * 0.26, h * 0.13);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::Background() {
    return Cached("background", [] {
        return Sprite::Resizable([](cairo_t* cr, double w, double h) {
            // Designated initialisers have to follow the order in which RayBackdrop declares its
            // members.
            const RayBackdrop backdrop{.top = Color::Rgb(0x3a2f8f),
                                       .bottom = Color::Rgb(0x141a3a),
                                       .centreY = 0.28,
                                       .glowRadius = 0.9,
                                       .glow = {0.55, 0.45, 1.0, 0.35},
                                       .rays = 16,
                                       .rayHalfWidth = 0.09,
                                       .rayAlpha = 0.035};
            backdrop.Paint(cr, w, h);
        });
    });
}

SpritePtr UiTheme::Circle() {
    return Cached("circle", [] {
        return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
            // The radius is 63 on a canvas of 128, which leaves a pixel all round for the smoothed
            // edge.
            cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * pi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::Ring() {
    return Cached("ring", [] {
        return Sprite::FromCairo(256, 256, [](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w / 2 - 16, 0, 2 * pi);
            cairo_set_line_width(cr, 26);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_stroke(cr);
        });
    });
}

SpritePtr UiTheme::Coin() {
    return Cached("coin", [] {
        return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
            double cx = w / 2, cy = h / 2, r = w / 2 - 6;
            // The coin's thickness: a darker disc 5 lower, of which only a crescent shows below
            // the face. With r = 58 it reaches 64 + 5 + 58 = 127, just inside the canvas.
            cairo_arc(cr, cx, cy + 5, r, 0, 2 * pi);
            VA::SetColor(cr, Color::Rgb(0xc77a12));
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * pi);
            VA::VerticalGradient(cr, cy - r, cy + r, Color::Rgb(0xffe27a), Color::Rgb(0xf5a623));
            cairo_fill(cr);
            cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * pi);
            cairo_set_line_width(cr, 6);
            VA::SetColor(cr, Color::Rgb(0xd98b16));
            cairo_stroke(cr);
            // A star stamped in the middle.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            for (int i = 0; i < 10; ++i) {
                // Ten points, 36 degrees apart, starting straight up at -90. Even ones are tips at
                // radius 29 and odd ones are notches at 12.76.
                double a = -pi / 2 + i * pi / 5, rr = (i % 2 == 0) ? r * 0.5 : r * 0.22;
                if (i == 0)
                    cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
                else
                    cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
            }
            cairo_close_path(cr);
            // The path keeps its place when the translation is undone, so the star still fills at
            // the centre, while the glint below is placed in canvas coordinates again.
            cairo_restore(cr);
            VA::SetColor(cr, Color::Rgb(0xfff3c4));
            cairo_fill(cr);
            cairo_arc(cr, cx - r * 0.35, cy - r * 0.45, r * 0.18, 0, 2 * pi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::Gem() {
    return Cached("gem", [] {
        return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
            double cx = w / 2, top = h * 0.18, mid = h * 0.4, bottom = h * 0.9, half = w * 0.44;
            // Fills one closed polygon in a flat colour; the points must be given in order around
            // its edge.
            auto poly = [&](std::initializer_list<std::pair<double, double>> pts, Color c) {
                bool first = true;
                for (auto [x, y] : pts) {
                    if (first)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                    first = false;
                }
                cairo_close_path(cr);
                VA::SetColor(cr, c);
                cairo_fill(cr);
            };
            // The whole outline goes down first, so the smoothed seams between facets show blue
            // instead of what is behind the gem.
            poly({{cx - half * 0.55, top}, {cx + half * 0.55, top}, {cx + half, mid}, {cx, bottom}, {cx - half, mid}},
                 Color::Rgb(0x1fa3d6));
            // The facets share corners, such as those at cx ± half * 0.3 on the mid line. Moving
            // one means moving it in each neighbouring facet too, or gaps and overlaps appear.
            poly({{cx - half * 0.55, top}, {cx, top}, {cx - half * 0.3, mid}, {cx - half, mid}}, Color::Rgb(0x8fe6ff));
            poly({{cx, top}, {cx + half * 0.55, top}, {cx + half, mid}, {cx + half * 0.3, mid}}, Color::Rgb(0x45c2f0));
            poly({{cx - half * 0.3, mid}, {cx, top}, {cx + half * 0.3, mid}}, Color::Rgb(0xc9f4ff));
            poly({{cx - half, mid}, {cx - half * 0.3, mid}, {cx, bottom}}, Color::Rgb(0x35b6e8));
            poly({{cx - half * 0.3, mid}, {cx + half * 0.3, mid}, {cx, bottom}}, Color::Rgb(0x5fd0f5));
            poly({{cx + half * 0.3, mid}, {cx + half, mid}, {cx, bottom}}, Color::Rgb(0x1587bd));
        });
    });
}

SpritePtr UiTheme::Star() {
    return Cached("star", [] {
        return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
            // A five-pointed star reaches further up than down from its centre. With a tip radius
            // of about 59, the shift of 4 leaves about 9 above and 12 below, before the outline.
            cairo_translate(cr, w / 2, h / 2 + 4);
            for (int i = 0; i < 10; ++i) {
                double a = -pi / 2 + i * pi / 5, rr = (i % 2 == 0) ? w * 0.46 : w * 0.2;
                if (i == 0)
                    cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
                else
                    cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
            }
            cairo_close_path(cr);
            // Round joins keep the outline from growing long spikes at the sharp tips.
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 10);
            VA::SetColor(cr, Color::Rgb(0xf59e0b));
            // Preserving the path lets the fill reuse it. The fill then covers the inner half of
            // the line, so 5 of its 10 remain visible outside.
            cairo_stroke_preserve(cr);
            // The origin is now the star's centre, hence the range from -h / 2 to h / 2.
            VA::VerticalGradient(cr, -h / 2, h / 2, Color::Rgb(0xfff07a), Color::Rgb(0xffb020));
            cairo_fill(cr);
        });
    });
}

SpritePtr UiTheme::Check() {
    return Cached("check", [] {
        return Sprite::FromCairo(96, 96, [](cairo_t* cr, double w, double h) {
            // An open path, stroked rather than filled: on the canvas of 96 it runs from about
            // (19, 50) down to (40, 71) and up to (77, 27).
            cairo_move_to(cr, w * 0.2, h * 0.52);
            cairo_line_to(cr, w * 0.42, h * 0.74);
            cairo_line_to(cr, w * 0.8, h * 0.28);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, w * 0.14);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_stroke(cr);
        });
    });
}

SpritePtr UiTheme::Glow() {
    return Cached("glow", [] {
        return Sprite::FromCairo(256, 256, [](cairo_t* cr, double w, double h) {
            cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 0.35);
            // Alpha reaches zero at radius 128, the middle of each side. Cairo extends a radial
            // gradient's last colour outwards, so the corners stay transparent.
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            // The context holds its own reference to the pattern; this releases the one obtained
            // at creation, which would otherwise leak.
            cairo_pattern_destroy(g);
        });
    });
}

}  // namespace Kestrune::Engine
