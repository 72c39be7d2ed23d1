/*
 * Draws the playing pieces as cairo vector art and wraps them as sprites. The sprite builders hand
 * FromCairo a callback that holds copies of the look and tints, and each callback ends in Paint,
 * which fits one style's fixed-size drawing into the rectangle it is given. Each drawing works
 * back to front: shadow first, then the outline or bezel, the shaded parts and the highlights.
 * Helpers pass work on through the cairo context, so a path and its paint source must both be set
 * before the fill that uses them.
 */
#include "game/inventory/art/PieceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"

namespace Kestrune::Inventory {

using Engine::Color;
using Engine::VectorArt;
using std::numbers::pi;

namespace {

using K = ArtKit;

// Cylinder shading across a body from x0 to x1, lit from the upper left.
void BodyShade(cairo_t* cr, double x0, double x1, Color c) {
    // Sets only the paint source, so call it before the fill it is meant for. Both ends share the
    // same y, so the shading runs straight across. For the pawn's body, x from 13.5 to 44.5, the
    // brightest stop at 0.22 falls near x = 20.3.
    K::Linear(cr, x0, 0, x1, 0,
              {{0, K::Shade(c, 0.7f)}, {0.22, K::Shade(c, 1.28f)}, {0.42, K::Shade(c, 1.06f)}, {0.8, K::Shade(c, 0.74f)},
               {1, K::Shade(c, 0.56f)}});
}

// The rim that keeps a piece readable on any cell: the parts that `path` builds stroked wide in
// the outline colour and filled with it, before the piece is painted over.
void Rim(cairo_t* cr, const PieceLook& look, const std::function<void()>& path) {
    // The stroke is centred on the path, so of its 5 units 2.5 show outside the shape and the rest
    // is painted over later. The stroke must preserve the path, because a plain cairo_stroke would
    // clear it and leave nothing to fill. Save and restore keep the wide line and round joins away
    // from later strokes.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 5);
    K::Source(cr, look.outline);
    path();
    cairo_stroke_preserve(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
}

void HeadPath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path, cairo_arc would join the previous part's last point to the circle
    // with a straight line, and Rim would stroke that line too.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
}

// Drawn in a 58 x 78 box; the caller scales.
void Pawn(cairo_t* cr, const PieceLook& look, Color c) {
    const double w = 58, h = 78, cx = w / 2;
    K::SoftEllipse(cr, cx, h - 8, 25, 6.5, look.shadow);

    // The base's side runs from y = 56 to 64 and its curved bottom reaches 70.5. With the 2.5
    // units of rim that makes 73, inside the 78 of the box.
    const double baseTop = h - 22, baseBot = h - 14, baseRx = 21, baseRy = 6.5;
    const double neckY = 33, neckHalf = 6.5, headY = 21, headR = 13.5;
    auto base = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - baseRx, baseTop);
        cairo_line_to(cr, cx - baseRx, baseBot);
        // The scale turns a unit circle into the base's ellipse. Cairo transforms points as they
        // are added, so restoring straight after the arc keeps the curve but leaves later strokes
        // unstretched.
        cairo_save(cr);
        cairo_translate(cr, cx, baseBot);
        cairo_scale(cr, baseRx, baseRy);
        // With y pointing down, going backwards from pi to 0 passes through the bottom, which
        // gives the front edge. cairo_arc with the same angles would go over the top.
        cairo_arc_negative(cr, 0, 0, 1, pi, 0);
        cairo_restore(cr);
        cairo_line_to(cr, cx + baseRx, baseTop);
        cairo_close_path(cr);
        K::EllipsePath(cr, cx, baseTop, baseRx, baseRy);
    };
    auto body = [&] {
        cairo_new_sub_path(cr);
        // The foot ends one unit below the base's top line, so the two parts overlap and no gap
        // shows between them.
        cairo_move_to(cr, cx - 15.5, baseTop + 1);
        cairo_curve_to(cr, cx - 14, baseTop - 10, cx - neckHalf - 1, neckY + 12, cx - neckHalf, neckY);
        cairo_line_to(cr, cx + neckHalf, neckY);
        cairo_curve_to(cr, cx + neckHalf + 1, neckY + 12, cx + 14, baseTop - 10, cx + 15.5, baseTop + 1);
        cairo_close_path(cr);
    };
    auto collar = [&] { K::EllipsePath(cr, cx, neckY, 11, 3.6); };
    auto head = [&] { HeadPath(cr, cx, headY, headR); };

    // All four parts get their rim in one pass before any is painted. A rim drawn part by part
    // would leave outline colour across the parts already finished.
    Rim(cr, look, [&] {
        base();
        body();
        collar();
        head();
    });

    base();
    BodyShade(cr, cx - baseRx, cx + baseRx, K::Shade(c, 0.9f));
    cairo_fill(cr);
    // The top face is painted again over the side's shading. The gradient's inner circle sits up
    // and to the left of the centre, which puts the light on the same side as in BodyShade.
    K::EllipsePath(cr, cx, baseTop, baseRx, baseRy);
    K::Radial(cr, cx - 6, baseTop - 2, 1, cx, baseTop, baseRx, {{0, K::Shade(c, 1.3f)}, {1, K::Shade(c, 0.85f)}});
    cairo_fill(cr);

    body();
    BodyShade(cr, cx - 15.5, cx + 15.5, c);
    cairo_fill(cr);
    // A soft shadow where the head overhangs the body.
    cairo_save(cr);
    // The body serves as a clip here, so the shadow cannot spill past its edges. cairo_clip uses
    // up the path, and the restore lifts the clip before the collar and head are drawn on top.
    body();
    cairo_clip(cr);
    K::SoftEllipse(cr, cx, neckY + 2, 10, 6, Color(0, 0, 0, 0.25f));
    cairo_restore(cr);

    collar();
    BodyShade(cr, cx - 11, cx + 11, K::Shade(c, 1.05f));
    cairo_fill(cr);

    head();
    K::Radial(cr, cx - 5, headY - 5, 1, cx, headY, headR,
              {{0, K::Shade(c, 1.55f)}, {0.35, K::Shade(c, 1.12f)}, {0.8, K::Shade(c, 0.82f)}, {1, K::Shade(c, 0.66f)}});
    cairo_fill(cr);

    // Specular highlights: a spot on the head, a streak down the body.
    K::SoftEllipse(cr, cx - 5, headY - 6, 5, 3.6, Color(1, 1, 1, 0.85f));
    cairo_save(cr);
    cairo_move_to(cr, cx - 9.5, baseTop - 4);
    cairo_curve_to(cr, cx - 8.5, baseTop - 12, cx - 5.5, neckY + 10, cx - 4.8, neckY + 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    K::Source(cr, Color(1, 1, 1, 0.45f));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Drawn in a 60 x 60 box: a round brilliant seen from above in a polished bezel.
void Gem(cairo_t* cr, const PieceLook& look, Color c) {
    // The gem does not use Rim: its outline colour becomes the metal of the bezel. A dark disc of
    // radius 28.9 lies under a lighter one of 27.7, which leaves a dark edge 1.2 units wide.
    const double cx = 30, cy = 28.5, R = 25.5;
    K::SoftEllipse(cr, cx, cy + 4.5, R + 3, R * 0.9, look.shadow);
    // Bezel.
    cairo_arc(cr, cx, cy, R + 3.4, 0, 2 * pi);
    K::Source(cr, K::Shade(look.outline, 0.55f));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, R + 2.2, 0, 2 * pi);
    K::Linear(cr, cx - R, cy - R, cx + R, cy + R,
              {{0, K::Shade(look.outline, 1.2f)}, {0.45, look.outline}, {0.55, K::Shade(look.outline, 0.72f)},
               {1, K::Shade(look.outline, 0.95f)}});
    cairo_fill(cr);

    // Facets: outer octagon O, table octagon T turned by half a step.
    const double rt = R * 0.55, lightAngle = -pi * 0.75;  // upper left
    // Corner i of O lies at i * 45 - 22.5 degrees and corner i of T at i * 45, so each table
    // corner sits midway between O(i) and O(i + 1). The angles are periodic, so O(8) equals O(0)
    // and Tt(-1) equals Tt(7), and the loop needs no wrap-around.
    auto O = [&](int i) {
        const double a = i * pi / 4 - pi / 8;
        return std::pair{cx + R * std::cos(a), cy + R * std::sin(a)};
    };
    auto Tt = [&](int i) {
        const double a = i * pi / 4;
        return std::pair{cx + rt * std::cos(a), cy + rt * std::sin(a)};
    };
    auto tri = [&](std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> d, Color col) {
        cairo_move_to(cr, a.first, a.second);
        cairo_line_to(cr, b.first, b.second);
        cairo_line_to(cr, d.first, d.second);
        cairo_close_path(cr);
        K::Source(cr, col);
        // The fill keeps the triangle so that the thin, half-transparent edge can be stroked along
        // the same path; the stroke then clears it for the next facet.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.6);
        K::Source(cr, K::Shade(c, 1.35f).WithAlpha(0.5f));
        cairo_stroke(cr);
    };
    for (int i = 0; i < 8; ++i) {
        const double mid = i * pi / 4;
        // Maps the angle to the light onto 0 to 1. The facet at i = 5 points at 225 degrees, the
        // same direction as the light's -135, so lit is 1 and the shade 1.30. The opposite one at
        // i = 1 gets 0 and 0.55.
        const float lit = static_cast<float>(0.5 + 0.5 * std::cos(mid - lightAngle));
        // The kite between two table corners faces outwards; the star facet faces the table.
        tri(O(i), O(i + 1), Tt(i), K::Shade(c, 0.55f + 0.75f * lit));
        const float lit2 = static_cast<float>(0.5 + 0.5 * std::cos(mid - pi / 8 - lightAngle));
        // The shade works out as 1.15 - 0.1 * lit2, so these inner facets are slightly brighter on
        // the side away from the light, against the outer ones.
        tri(Tt(i - 1), O(i), Tt(i), K::Shade(c, 0.7f + 0.9f * (1 - lit2) * 0.5f + 0.35f * lit2));
    }
    // The table.
    cairo_new_path(cr);
    // The path is empty at this point, so the first cairo_line_to acts as a move and the loop
    // needs no special first corner.
    for (int i = 0; i < 8; ++i) cairo_line_to(cr, Tt(i).first, Tt(i).second);
    cairo_close_path(cr);
    K::Linear(cr, cx - rt, cy - rt, cx + rt, cy + rt,
              {{0, K::Shade(c, 1.5f)}, {0.5, K::Shade(c, 1.05f)}, {1, K::Shade(c, 0.8f)}});
    cairo_fill(cr);
    // Sparkle.
    const double sx = cx - rt * 0.45, sy = cy - rt * 0.45;
    K::SoftEllipse(cr, sx, sy, 6, 6, Color(1, 1, 1, 0.65f));
    cairo_move_to(cr, sx, sy - 7);
    // Both control points lie close to the centre and pull each side inwards, giving a thin star
    // whose four tips are 7 units out.
    cairo_curve_to(cr, sx + 0.8, sy - 0.8, sx + 0.8, sy - 0.8, sx + 7, sy);
    cairo_curve_to(cr, sx + 0.8, sy + 0.8, sx + 0.8, sy + 0.8, sx, sy + 7);
    cairo_curve_to(cr, sx - 0.8, sy + 0.8, sx - 0.8, sy + 0.8, sx - 7, sy);
    cairo_curve_to(cr, sx - 0.8, sy - 0.8, sx - 0.8, sy - 0.8, sx, sy - 7);
    cairo_close_path(cr);
    K::Source(cr, Color(1, 1, 1, 0.95f));
    cairo_fill(cr);
}

// Drawn in a 60 x 60 box: a flat token seen from above at a slant, in plain colours.
void Flat(cairo_t* cr, const PieceLook& look, Color c) {
    // The bottom edge is at 26 + 8 + 19 = 53, or 55.5 with the rim, so the token stays inside its
    // 60 units.
    const double cx = 30, cy = 26, rx = 25, ry = 19, thick = 8;
    K::SoftEllipse(cr, cx, cy + thick + 5, rx + 2, ry * 0.8, look.shadow);
    auto side = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - rx, cy);
        cairo_line_to(cr, cx - rx, cy + thick);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + thick);
        cairo_scale(cr, rx, ry);
        cairo_arc_negative(cr, 0, 0, 1, pi, 0);
        cairo_restore(cr);
        cairo_line_to(cr, cx + rx, cy);
        cairo_close_path(cr);
    };
    Rim(cr, look, [&] {
        side();
        K::EllipsePath(cr, cx, cy, rx, ry);
    });
    // The side is closed by a straight line through the middle of the top ellipse. It must be
    // filled first, so that the face covers that line.
    side();
    K::Source(cr, K::Shade(c, 0.68f));
    cairo_fill(cr);
    K::EllipsePath(cr, cx, cy, rx, ry);
    K::Source(cr, c);
    cairo_fill(cr);
    // A raised ring and a centre dot, the way printed counters are marked.
    K::EllipsePath(cr, cx, cy, rx * 0.68, ry * 0.68);
    K::Source(cr, K::Shade(c, 1.35f));
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    K::EllipsePath(cr, cx, cy, rx * 0.24, ry * 0.24);
    K::Source(cr, K::Shade(c, 0.8f));
    cairo_fill(cr);
}

// Drawn in a 58 x 78 box: a little standing figure with a round head and open arms.
void Figurine(cairo_t* cr, const PieceLook& look, Color c) {
    const double w = 58, h = 78, cx = w / 2;
    K::SoftEllipse(cr, cx, h - 8, 24, 6, look.shadow);
    const double headY = 15, headR = 11.5;
    auto body = [&] {
        cairo_new_sub_path(cr);
        // The outline starts at the neck, runs down the right side to the foot, up to the gap
        // between the legs at y = 60, and back up the left. The left half mirrors the right point
        // for point, so a change to one needs the same change in the other.
        cairo_move_to(cr, cx, 26);
        cairo_curve_to(cr, cx + 9, 26, cx + 13, 30, cx + 22, 35);
        cairo_curve_to(cr, cx + 28, 38, cx + 26, 46, cx + 19, 46);
        cairo_curve_to(cr, cx + 15, 46, cx + 13, 46, cx + 12, 48);
        cairo_curve_to(cr, cx + 14, 56, cx + 19, 62, cx + 21, 67);
        cairo_curve_to(cr, cx + 22, 71, cx + 19, 72, cx + 15, 72);
        cairo_line_to(cr, cx + 6, 72);
        cairo_curve_to(cr, cx + 4, 66, cx + 2, 62, cx, 60);
        cairo_curve_to(cr, cx - 2, 62, cx - 4, 66, cx - 6, 72);
        cairo_line_to(cr, cx - 15, 72);
        cairo_curve_to(cr, cx - 19, 72, cx - 22, 71, cx - 21, 67);
        cairo_curve_to(cr, cx - 19, 62, cx - 14, 56, cx - 12, 48);
        cairo_curve_to(cr, cx - 13, 46, cx - 15, 46, cx - 19, 46);
        cairo_curve_to(cr, cx - 26, 46, cx - 28, 38, cx - 22, 35);
        cairo_curve_to(cr, cx - 13, 30, cx - 9, 26, cx, 26);
        cairo_close_path(cr);
    };
    auto head = [&] { HeadPath(cr, cx, headY, headR); };
    Rim(cr, look, [&] {
        body();
        head();
    });

    body();
    // The arms reach a little over 25 units from the centre, so a gradient of 26 either way spans
    // the whole figure.
    BodyShade(cr, cx - 26, cx + 26, c);
    cairo_fill(cr);
    // The head casts a soft shadow on the shoulders.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    K::SoftEllipse(cr, cx, 29, 11, 5, Color(0, 0, 0, 0.28f));
    cairo_restore(cr);
    head();
    K::Radial(cr, cx - 4, headY - 4, 1, cx, headY, headR,
              {{0, K::Shade(c, 1.5f)}, {0.4, K::Shade(c, 1.1f)}, {1, K::Shade(c, 0.7f)}});
    cairo_fill(cr);
    K::SoftEllipse(cr, cx - 4, headY - 5, 4, 3, Color(1, 1, 1, 0.8f));
    // A belt line across the waist.
    cairo_move_to(cr, cx - 11.5, 49);
    cairo_curve_to(cr, cx - 5, 51, cx + 5, 51, cx + 11.5, 49);
    K::Source(cr, K::Shade(c, 0.6f).WithAlpha(0.8f));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The box each style is drawn in.
void Box(PieceLook::Style style, double& w, double& h) {
    // These sizes must match the coordinates used in the drawing functions. A style not named here
    // gets 58 x 78.
    const bool square = style == PieceLook::Style::Gem || style == PieceLook::Style::Flat;
    w = square ? 60 : 58;
    h = square ? 60 : 78;
}

}  // namespace

void PieceArt::Paint(cairo_t* cr, double w, double h, const PieceLook& look, Color tint) {
    double bw = 0, bh = 0;
    Box(look.style, bw, bh);
    // The smaller ratio keeps the proportions and lets the whole box fit; the spare space is split
    // evenly. A gem painted into 58 x 78 gets k = 58 / 60, comes out 58 units square and has 10
    // units free above and below.
    const double k = std::min(w / bw, h / bh);
    cairo_save(cr);
    cairo_translate(cr, (w - bw * k) / 2, (h - bh * k) / 2);
    cairo_scale(cr, k, k);
    switch (look.style) {
        case PieceLook::Style::Gem: Gem(cr, look, tint); break;
        case PieceLook::Style::Flat: Flat(cr, look, tint); break;
        case PieceLook::Style::Figurine: Figurine(cr, look, tint); break;
        case PieceLook::Style::Pawn: Pawn(cr, look, tint); break;
    }
    cairo_restore(cr);
}

Engine::SpritePtr PieceArt::Piece(const PieceLook& look, Color tint) {
    return Engine::Sprite::FromCairo(look.spriteSize.x, look.spriteSize.y,
                                     [look, tint](cairo_t* cr, double w, double h) { Paint(cr, w, h, look, tint); });
}

Engine::SpritePtr PieceArt::Image(const PieceLook& look, const std::array<Color, 4>& tints) {
    const float pw = look.spriteSize.x, ph = look.spriteSize.y;
    return Engine::Sprite::FromCairo(pw * 4.4f, ph * 1.1f, [look, tints, pw, ph](cairo_t* cr, double w, double h) {
        // The picture is 4.4 pieces wide: the pieces start at 0.2, 1.2, 2.2 and 3.2 widths, which
        // leaves 0.2 at either end, and 0.05 of a height stays free above and below. k converts
        // design units to the size the callback receives.
        const double k = std::min(w / (pw * 4.4), h / (ph * 1.1));
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, (0.2 + i * 1.0) * pw * k + (i * 0.0), 0.05 * ph * k);
            Paint(cr, pw * k, ph * k, look, tints[static_cast<size_t>(i)]);
            cairo_restore(cr);
        }
    });
}

Engine::SpritePtr PieceArt::Thumbnail(const PieceLook& look, const std::array<Color, 4>& tints) {
    return Engine::Sprite::FromCairo(256, 256, [look, tints](cairo_t* cr, double w, double h) {
        // Back row Red and Green, front row Blue and Yellow, the front drawn last.
        const double pw = w * 0.42, ph = h * 0.5;
        const double places[4][2] = {{0.1, 0.46}, {0.16, 0.08}, {0.42, 0.08}, {0.48, 0.46}};
        // The index picks both place and tint, so only the drawing order changes here. The back
        // row reaches down to 0.58 of the height while the front row starts at 0.46, so the front
        // pieces must come later to cover that overlap.
        for (int i : {1, 2, 0, 3}) {
            cairo_save(cr);
            cairo_translate(cr, places[i][0] * w, places[i][1] * h);
            Paint(cr, pw, ph, look, tints[static_cast<size_t>(i)]);
            cairo_restore(cr);
        }
    });
}

}  // namespace Kestrune::Inventory
