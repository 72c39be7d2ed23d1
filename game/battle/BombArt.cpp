/*
 * Paints the Battle sprites with cairo, each at a fixed pixel size inside a lambda given to
 * Sprite::FromCairo. Layers go down back to front, so the order of the drawing calls is the
 * stacking order. Jagged supplies the star outline shared by the fuse's spark, the fireball and
 * the scorch mark, while SeatColor gives the bomb its base colour, from which highlight, shade and
 * rim are mixed.
 */
#include "game/battle/BombArt.h"

#include <cmath>
#include <numbers>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"

namespace Kestrune {

using Engine::Color;
using Engine::Sprite;
using Engine::SpritePtr;
using Engine::VectorArt;
using Enums::PlayerColor;

namespace {

using std::numbers::pi;

using K = Inventory::ArtKit;

// Adds a closed star path and leaves the painting to the caller. Corners alternate between outer
// and inner radius, pi / points apart: 5 points give 10 corners at 36 degrees. Cairo's y axis
// points down, so a turn of -pi / 2 puts the first tip straight up.
void Jagged(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    for (int i = 0; i < points * 2; ++i) {
        const double a = turn + i * pi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace

Color BombArt::SeatColor(PlayerColor color) {
    switch (color) {
        case PlayerColor::Blue: return Color::Rgb(0x2f6bff);
        case PlayerColor::Red: return Color::Rgb(0xf0413c);
        case PlayerColor::Green: return Color::Rgb(0x22b45a);
        case PlayerColor::Yellow: return Color::Rgb(0xf5b800);
    }
    // Reached only by a value outside the four seats.
    return Color::White();
}

SpritePtr BombArt::Bomb(PlayerColor color) {
    const Color seat = SeatColor(color);
    // The seat colour is captured by value, so the lambda doesn't depend on this function's
    // locals. The body sits low and left, covering x 8 to 50 and y 16 to 58 of the 64 pixels,
    // which leaves the top right corner for cap, fuse and spark.
    return Sprite::FromCairo(64, 64, [seat](cairo_t* cr, double, double) {
        const double cx = 29, cy = 37, r = 21;
        // Shadow, then the body: light from the top left, the seat colour deepening to near black.
        cairo_arc(cr, cx + 1.5, cy + 3, r, 0, 2 * pi);
        VectorArt::SoftShadow(cr, 3, 0, 0, Color(0, 0, 0, 0.35f));
        K::Radial(cr, cx - 8, cy - 9, 2, cx, cy, r,
                  {{0, K::Mix(seat, Color::White(), 0.55f)}, {0.45, seat}, {1, K::Shade(seat, 0.32f)}});
        cairo_arc(cr, cx, cy, r, 0, 2 * pi);
        // Keeps the circle as the current path, so the rim stroke below follows the same outline.
        cairo_fill_preserve(cr);
        VectorArt::SetColor(cr, K::Shade(seat, 0.22f));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // Gloss.
        cairo_save(cr);
        cairo_translate(cr, cx - 8, cy - 10);
        cairo_rotate(cr, -0.6);
        // Squashes the circle of radius 7 into an ellipse 7 by 3.85. Cairo transforms points as
        // they are added, so the shape survives the restore and is filled under the normal matrix.
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, 7, 0, 2 * pi);
        cairo_restore(cr);
        VectorArt::SetColor(cr, Color(1, 1, 1, 0.55f));
        cairo_fill(cr);
        // The cap, turned towards the top right.
        cairo_save(cr);
        cairo_translate(cr, cx + 13, cy - 15);
        cairo_rotate(cr, pi / 4);
        VectorArt::RoundedRect(cr, -6, -5, 12, 10, 2.5);
        cairo_restore(cr);
        VectorArt::SetColor(cr, Color::Rgb(0x4a5270));
        cairo_fill_preserve(cr);
        VectorArt::SetColor(cr, Color::Rgb(0x22273a));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Fuse.
        cairo_move_to(cr, cx + 17, cy - 19);
        // Runs from (46, 18) at the cap to (58, 6), the point where the spark is centred; move one
        // and the other must follow.
        cairo_curve_to(cr, cx + 22, cy - 28, cx + 28, cy - 24, cx + 29, cy - 31);
        VectorArt::SetColor(cr, Color::Rgb(0x8a6a3c));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // Spark.
        const double sx = cx + 29, sy = cy - 31;
        K::RadialDisc(cr, sx, sy, 0, 7,
                      {{0, Color::Rgb(0xffffff)}, {0.4, Color::Rgb(0xffd23f)}, {1, Color(1.0f, 0.45f, 0.1f, 0)}});
        Jagged(cr, sx, sy, 5.5, 2, 5, -pi / 2);
        VectorArt::SetColor(cr, Color::Rgb(0xffe27a));
        cairo_fill(cr);
    });
}

SpritePtr BombArt::Badge() {
    return Sprite::FromCairo(48, 48, [](cairo_t* cr, double w, double h) {
        // A radius of 21 in a 48 pixel picture leaves a 3 pixel border, which the shadow, set one
        // pixel lower, needs.
        cairo_arc(cr, w / 2, h / 2 + 1, w / 2 - 3, 0, 2 * pi);
        VectorArt::SoftShadow(cr, 2, 0, 0, Color(0, 0, 0, 0.35f));
        cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * pi);
        VectorArt::SetColor(cr, Color::White());
        cairo_fill_preserve(cr);
        VectorArt::SetColor(cr, Color::Rgb(0x1b2a55, 0.25f));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

SpritePtr BombArt::ButtonFace() {
    return Sprite::FromCairo(110, 110, [](cairo_t* cr, double w, double h) {
        // Both whites are translucent, so whatever lies behind the button tints its face.
        VectorArt::Card(cr, w, h, 30, 5, Color::Rgb(0xffffff, 0.26f), Color::Rgb(0xffffff, 0.1f), 3, 4);
    });
}

SpritePtr BombArt::Flash() {
    return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2;
        // The gradient ends at 62, the radius of the star's tips. Its notches at 38 fall about
        // 0.61 along it, so they end in orange while the tips run on to red.
        K::Radial(cr, cx, cy, 0, cx, cy, 62,
                  {{0, Color::Rgb(0xffffff)},
                   {0.22, Color::Rgb(0xfff1a8)},
                   {0.5, Color::Rgb(0xffb62e)},
                   {0.8, Color::Rgb(0xff5a1f)},
                   {1, Color::Rgb(0xc81e14, 0.9f)}});
        Jagged(cr, cx, cy, 62, 38, 11, -pi / 2);
        cairo_fill(cr);
        // Eight points against eleven, with a different turn, keep the inner star from lining up
        // with the outer one.
        Jagged(cr, cx, cy, 34, 20, 8, -pi / 3);
        VectorArt::SetColor(cr, Color::Rgb(0xfffbe0, 0.9f));
        cairo_fill(cr);
    });
}

SpritePtr BombArt::SmokeRing() {
    return Sprite::FromCairo(128, 128, [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2;
        // Transparent at both ends, so the smoke has a hollow middle and no hard edge; it is
        // densest at about radius 44, which is 30 + 0.45 * 32.
        K::RadialDisc(cr, cx, cy, 30, 62,
                      {{0, Color(0.35f, 0.33f, 0.36f, 0)},
                       {0.45, Color(0.42f, 0.4f, 0.44f, 0.75f)},
                       {1, Color(0.5f, 0.48f, 0.52f, 0)}});
    });
}

SpritePtr BombArt::Spark() {
    return Sprite::FromCairo(24, 24, [](cairo_t* cr, double w, double h) {
        // Alpha falls to 0 at the picture's edge, so the glow shows no square border.
        K::RadialDisc(cr, w / 2, h / 2, 0, w / 2,
                      {{0, Color::Rgb(0xffffff)}, {0.35, Color::Rgb(0xffd54a)}, {1, Color(1.0f, 0.4f, 0.1f, 0)}});
    });
}

SpritePtr BombArt::Scorch() {
    return Sprite::FromCairo(96, 96, [](cairo_t* cr, double w, double h) {
        const double cx = w / 2, cy = h / 2;
        // Fades to nothing at 46, exactly where the star's tips end, so only the notches at 30 cut
        // a visible edge.
        K::Radial(cr, cx, cy, 0, cx, cy, 46,
                  {{0, Color(0.08f, 0.06f, 0.06f, 0.75f)},
                   {0.6, Color(0.12f, 0.08f, 0.06f, 0.45f)},
                   {1, Color(0.1f, 0.08f, 0.06f, 0)}});
        Jagged(cr, cx, cy, 46, 30, 9, 0.2);
        cairo_fill(cr);
    });
}

}  // namespace Kestrune
