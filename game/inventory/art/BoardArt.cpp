/*
 * Paints a whole game board as vector art from a look (colours and style) and a geometry (cell
 * size, frame width, yard places, safe cells). BoardArt's functions set up the scale and create a
 * short-lived Painter, which draws in board units with the origin at the top left and layers the
 * parts from the frame inwards. Cells are numbered 1 to 225, row by row on a 15 by 15 grid. The
 * Neon style takes its own branch in most parts, with glowing outlines in place of gloss and
 * shadows.
 */
#include "game/inventory/art/BoardArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"
#include "game/common/PlayerPathsScriptable.h"

namespace Kestrune::Inventory {

using Engine::Color;
using Engine::VectorArt;
using std::numbers::pi;
using Scriptables::PlayerPathsScriptable;

namespace {

using K = ArtKit;

// The colour (0-3) a cell is painted in: home columns and start cells; -1 for plain cells.
int OwnerOf(int n) {
    for (int k = 0; k < 4; ++k) {
        const auto color = static_cast<Enums::PlayerColor>(k);
        for (int cell : PlayerPathsScriptable::HomeColumn(color))
            if (cell == n) return k;
        // The start cells lie StartSpacing apart on the ring, in colour order, so colour k starts
        // at index k * StartSpacing.
        if (PlayerPathsScriptable::Ring()[static_cast<size_t>(k * PlayerPathsScriptable::StartSpacing)] == n) return k;
    }
    return -1;
}

// The yards are the four 6 by 6 corners and the centre is the 3 by 3 block at rows and columns 6
// to 8. That leaves 225 - 144 - 9 = 72 cells to be painted as tiles.
bool IsYard(int r, int c) { return (r <= 5 || r >= 9) && (c <= 5 || c >= 9); }
bool IsCentre(int r, int c) { return r >= 6 && r <= 8 && c >= 6 && c <= 8; }

// Holds one painting pass. It keeps references to the look and the geometry and borrows the cairo
// context, so it must not outlive any of them. The methods share the context's current path and
// expect it to be empty when they start; a fill, stroke or clip empties it again.
class Painter {
public:
    Painter(cairo_t* cr, const BoardLook& look, const BoardGeometry& g)
        : cr(cr), L(look), G(g), cs(g.cellSize), fw(g.frameWidth), T(15 * g.cellSize + 2 * g.frameWidth) {}

    // The order is the layering: a part drawn later covers the earlier ones. The frame and its
    // texture come first, the playfield parts are then drawn under a clip, and the rim is left
    // until the clip is gone.
    void Paint() {
        Frame();
        FrameTexture();
        cairo_save(cr);
        VectorArt::RoundedRect(cr, fw, fw, 15 * cs, 15 * cs, cs * 0.16);
        cairo_clip(cr);
        // Floods the playfield with the line colour. The tiles are painted slightly smaller than
        // their cells, so what stays visible between them forms the grid lines.
        K::Source(cr, L.line);
        cairo_paint(cr);
        Cells();
        FieldTexture();
        for (int k = 0; k < 4; ++k) Yard(k);
        Centre();
        for (int k = 0; k < 4; ++k) EntryArrow(k);
        // The stars follow the tiles and the field texture, so grain or veins do not run across
        // them.
        for (int n : G.safeCells) SafeStar(n);
        if (!Neon()) Sheen();
        cairo_restore(cr);
        // The rim's stroke straddles the playfield's edge, and the clip would cut off its outer
        // part.
        Rim();
    }

    // Only the star of a safe cell, where Paint would put it.
    void StarOnly(int n) { SafeStar(n); }

private:
    bool Neon() const { return L.style == BoardLook::Style::Neon; }
    bool Is(BoardLook::Style style) const { return L.style == style; }

    // A fixed pseudo-random sequence in [0, 1): a design draws the same every time.
    struct Noise {
        uint32_t s;
        double Next() {
            // The arithmetic wraps at 32 bits, which is well defined for unsigned values. One more
            // or one fewer call to Next shifts every later number of the same sequence, and so
            // changes the rest of the drawing made from it.
            s = s * 1664525u + 1013904223u;
            // Takes the upper 24 bits and divides by 2 to the 24th, so the result stays below 1.
            return static_cast<double>(s >> 8) / 16777216.0;
        }
    };

    // Wavy lines across the box, roughly `step` apart: wood grain.
    void Grain(double x0, double y0, double w, double h, double step, Color c, uint32_t seed) {
        Noise n{seed};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Lines follow each other at 0.6 to 1.4 times step, so the spacing looks uneven but never
        // closes up.
        for (double y = y0 + step * n.Next(); y < y0 + h; y += step * (0.6 + 0.8 * n.Next())) {
            const double a = step * (0.2 + 0.5 * n.Next()), phase = n.Next() * 6.28, waves = 1.5 + 2 * n.Next();
            cairo_move_to(cr, x0, y);
            // Samples a sine of 1.5 to 3.5 waves across the box in 24 straight pieces. The
            // amplitude is 0.2 to 0.7 of step, so neighbouring lines may touch or cross.
            for (int i = 1; i <= 24; ++i) {
                const double t = i / 24.0;
                cairo_line_to(cr, x0 + w * t, y + a * std::sin(phase + t * waves * 6.28));
            }
            cairo_set_line_width(cr, step * (0.08 + 0.18 * n.Next()));
            K::Source(cr, c.WithAlpha(c.a * static_cast<float>(0.5 + 0.5 * n.Next())));
            cairo_stroke(cr);
        }
        // A few knots.
        for (int i = 0; i < 3; ++i) {
            const double kx = x0 + w * n.Next(), ky = y0 + h * n.Next(), kr = step * (0.4 + 0.5 * n.Next());
            // Three flattened rings around one centre, drawn from the outside in; the ring number
            // multiplies both radii.
            for (int ring = 3; ring >= 1; --ring) {
                K::EllipsePath(cr, kx, ky, kr * ring * 0.9, kr * ring * 0.35);
                cairo_set_line_width(cr, step * 0.1);
                K::Source(cr, c);
                cairo_stroke(cr);
            }
        }
    }

    // Thin branching veins across the box: marble.
    void Veins(double x0, double y0, double w, double h, int count, Color c, double width, uint32_t seed) {
        Noise n{seed};
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int v = 0; v < count; ++v) {
            double x = x0 + w * n.Next(), y = y0 + h * n.Next();
            const double dir = n.Next() * 6.28;
            // Gives 10 to 23 segments, since the random part is cut down to a whole number from 0
            // to 13.
            const int steps = 10 + static_cast<int>(n.Next() * 14);
            cairo_move_to(cr, x, y);
            for (int i = 0; i < steps; ++i) {
                // Each segment strays at most 0.8 radians, about 46 degrees, from the vein's own
                // direction. It wanders but keeps its heading, and may leave the box, where the
                // caller's clip cuts it off.
                const double a = dir + (n.Next() - 0.5) * 1.6, len = cs * (0.35 + 0.6 * n.Next());
                x += std::cos(a) * len;
                y += std::sin(a) * len;
                cairo_line_to(cr, x, y);
            }
            cairo_set_line_width(cr, width * (0.5 + n.Next()));
            K::Source(cr, c.WithAlpha(c.a * static_cast<float>(0.4 + 0.6 * n.Next())));
            cairo_stroke(cr);
        }
    }

    // A six-armed snowflake.
    void Snowflake(double x, double y, double r, Color c) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The floor of one unit keeps the arms of small flakes from thinning away.
        cairo_set_line_width(cr, std::max(1.0, r * 0.14));
        K::Source(cr, c);
        for (int i = 0; i < 6; ++i) {
            // The turns add up, one sixth of a circle per arm. Points are transformed as they join
            // the path, so the single stroke after the loop draws the whole flake.
            cairo_rotate(cr, pi / 3);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -r);
            cairo_move_to(cr, 0, -r * 0.55);
            cairo_line_to(cr, r * 0.25, -r * 0.78);
            cairo_move_to(cr, 0, -r * 0.55);
            cairo_line_to(cr, -r * 0.25, -r * 0.78);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // The frame ring only (between the tray's edge and the playfield's well).
    void ClipFrame() {
        VectorArt::RoundedRect(cr, 3, 3, T - 6, T - 6, cs * 0.5);
        VectorArt::RoundedRect(cr, fw - 4, fw - 4, 15 * cs + 8, 15 * cs + 8, cs * 0.2);
        // With this rule a point inside both rectangles counts as outside, which leaves just the
        // ring between them. Both outlines match the ones Frame fills.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // The clip is already set, and the fills of the texture need the usual rule back. The clip
        // itself lasts until the caller's cairo_restore.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }

    void FrameTexture() {
        // Other styles keep the plain gradient that Frame painted.
        if (!Is(BoardLook::Style::Wood) && !Is(BoardLook::Style::Marble) && !Is(BoardLook::Style::Frost)) return;
        cairo_save(cr);
        ClipFrame();
        if (Is(BoardLook::Style::Wood)) {
            Grain(0, 0, T, T, cs * 0.3, K::Shade(L.frameBottom, 0.6f).WithAlpha(0.45f), 7);
        } else if (Is(BoardLook::Style::Marble)) {
            Veins(0, 0, T, T, 30, Color(1, 1, 1, 0.4f), 1.8, 11);
        } else {
            // Snow along every side (the match turns the board, so no side is the top), in soft
            // drifts, with flakes on the ice between.
            Noise n{5};
            for (int side = 0; side < 4; ++side) {
                cairo_save(cr);
                // Turns the board about its centre by a quarter per side, so the code for the top
                // edge serves all four. The noise runs on from side to side, which makes each
                // drift different.
                cairo_translate(cr, T / 2, T / 2);
                cairo_rotate(cr, side * pi / 2);
                cairo_translate(cr, -T / 2, -T / 2);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, T, 0);
                // Walks back from right to left in half-cell steps at a depth of 0.3 to 0.6 of the
                // frame's width, giving the drift a ragged lower edge.
                for (double x = T; x >= 0; x -= cs * 0.5) cairo_line_to(cr, x, fw * (0.3 + 0.3 * n.Next()));
                cairo_close_path(cr);
                VectorArt::VerticalGradient(cr, 0, fw * 0.6, Color::White(), Color::Rgb(0xe6f2ff));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            for (int i = 0; i < 24; ++i) {
                // The flakes are centred at 0.72 of the frame's width from the outer edge, beyond
                // the deepest drift at 0.6.
                const double along = fw + (T - 2 * fw) * n.Next(), across = fw * 0.72;
                const int side = static_cast<int>(n.Next() * 4);
                // Sides count clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. The chosen
                // side decides which coordinate runs along the frame and which one is held at the
                // fixed distance.
                const double x = side == 0 ? along : side == 1 ? T - across : side == 2 ? along : across;
                const double y = side == 0 ? across : side == 1 ? along : side == 2 ? T - across : along;
                Snowflake(x, y, fw * (0.14 + 0.1 * n.Next()), Color(1, 1, 1, 0.8f));
            }
        }
        cairo_restore(cr);
    }

    // Over the track, before the yards and the centre are drawn on top.
    void FieldTexture() {
        const double x0 = fw, y0 = fw, s = 15 * cs;
        if (Is(BoardLook::Style::Wood)) {
            Grain(x0, y0, s, s, cs * 0.22, K::Shade(L.line, 0.8f).WithAlpha(0.22f), 3);
        } else if (Is(BoardLook::Style::Marble)) {
            Veins(x0, y0, s, s, 44, K::Shade(L.line, 0.75f).WithAlpha(0.5f), 1.3, 23);
            // A second, sparser set tinted towards the mark colour; its own seed keeps it from
            // retracing the first.
            Veins(x0, y0, s, s, 14, K::Mix(L.line, L.mark, 0.5f).WithAlpha(0.3f), 0.8, 31);
        } else if (Is(BoardLook::Style::Frost)) {
            // Frost creeping in from the corners of the playfield.
            Noise n{9};
            for (int i = 0; i < 40; ++i) {
                const double x = x0 + s * n.Next(), y = y0 + s * n.Next();
                Snowflake(x, y, cs * (0.12 + 0.12 * n.Next()), K::Shade(L.line, 1.05f).WithAlpha(0.55f));
            }
        }
    }
    // X and Y give the left and top edge of a cell from its zero-based column and row; add half a
    // cell for the centre.
    double X(int c) const { return fw + c * cs; }
    double Y(int r) const { return fw + r * cs; }
    // The mask keeps the index within the four seats.
    Color Seat(int k) const { return L.seats[static_cast<size_t>(k & 3)]; }

    void Frame() {
        const double r = cs * 0.5;
        // The drop shadow: rings fading outwards (a blur of the whole picture costs far more).
        for (int i = 6; i >= 1; --i) {
            // The widest ring comes first and is the faintest: at i = 6 it spans the picture's
            // full width with a sixth of the alpha, at i = 1 it has the full alpha. The rings
            // overlap, so the shadow darkens towards the tray.
            VectorArt::RoundedRect(cr, 3 - i * 0.5, 5 - i * 0.4, T - 6 + i, T - 6 + i * 0.8, r + i * 0.5);
            K::Source(cr, Color(0, 0, 0, (Neon() ? 0.16f : 0.11f) * (7 - i) / 6.0f));
            cairo_fill(cr);
        }
        VectorArt::RoundedRect(cr, 3, 3, T - 6, T - 6, r);
        VectorArt::VerticalGradient(cr, 0, T, L.frameTop, L.frameBottom);
        cairo_fill(cr);
        // A lit top edge and a darker lower lip make the frame read as a raised tray.
        VectorArt::RoundedRect(cr, 4.5, 4.5, T - 9, T - 9, r - 1.5);
        K::Linear(cr, 0, 0, 0, T, {{0, Color(1, 1, 1, 0.38f)}, {0.12, Color(1, 1, 1, 0.06f)}, {0.9, Color(0, 0, 0, 0)},
                                   {1, Color(0, 0, 0, 0.25f)}});
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // The playfield sits in a shallow well.
        VectorArt::RoundedRect(cr, fw - 4, fw - 4, 15 * cs + 8, 15 * cs + 8, cs * 0.2);
        K::Source(cr, K::Shade(L.frameBottom, 0.7f));
        cairo_fill(cr);
    }

    void Rim() {
        // Kept as a function because Glow has to build the path anew for each of its strokes.
        auto path = [&] { VectorArt::RoundedRect(cr, fw - 1, fw - 1, 15 * cs + 2, 15 * cs + 2, cs * 0.17); };
        if (Neon()) {
            K::Glow(cr, path, L.frameRim, 2.0);
            return;
        }
        path();
        K::Source(cr, L.frameRim);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }

    void Cells() {
        const double gap = Neon() ? 1.8 : 1.1, rad = cs * 0.12;
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 15; ++c) {
                if (IsYard(r, c) || IsCentre(r, c)) continue;
                // Turns row and column into the cell number, counted from 1: row 6, column 1 is
                // cell 6 * 15 + 1 + 1 = 92.
                const int owner = OwnerOf(r * 15 + c + 1);
                // The gap is taken off all four sides, so two neighbouring tiles stand 2.2 units
                // apart, or 3.6 in Neon.
                const double x = X(c) + gap, y = Y(r) + gap, s = cs - 2 * gap;
                if (Neon()) {
                    VectorArt::RoundedRect(cr, x, y, s, s, rad);
                    if (owner >= 0)
                        VectorArt::VerticalGradient(cr, y, y + s, K::Mix(L.track, Seat(owner), 0.3f),
                                                    K::Mix(L.trackShade, Seat(owner), 0.16f));
                    else
                        VectorArt::VerticalGradient(cr, y, y + s, L.track, L.trackShade);
                    cairo_fill(cr);
                    if (owner >= 0)
                        K::Glow(cr, [&] { VectorArt::RoundedRect(cr, x + 5, y + 5, s - 10, s - 10, rad * 0.8); },
                                Seat(owner), 1.5);
                    else {
                        VectorArt::RoundedRect(cr, x + 0.75, y + 0.75, s - 1.5, s - 1.5, rad);
                        K::Source(cr, K::Shade(L.track, 1.12f));
                        cairo_set_line_width(cr, 1.2);
                        cairo_stroke(cr);
                    }
                    continue;
                }
                VectorArt::RoundedRect(cr, x, y, s, s, rad);
                if (owner >= 0)
                    VectorArt::VerticalGradient(cr, y, y + s, K::Shade(Seat(owner), 1.16f), K::Shade(Seat(owner), 0.86f));
                else
                    VectorArt::VerticalGradient(cr, y, y + s, L.track, L.trackShade);
                cairo_fill(cr);
                // Gloss on the upper half of every tile.
                cairo_save(cr);
                // The gloss is a plain rectangle; this clip keeps it from spilling over the tile's
                // rounded corners.
                VectorArt::RoundedRect(cr, x, y, s, s, rad);
                cairo_clip(cr);
                // Coloured and wooden tiles get a much weaker gloss, since 0.7 white would wash
                // out their colour.
                K::Linear(cr, 0, y, 0, y + s * 0.5,
                          {{0, Color(1, 1, 1, owner >= 0 ? 0.28f : Is(BoardLook::Style::Wood) ? 0.25f : 0.7f)},
                           {1, Color(1, 1, 1, 0)}});
                cairo_rectangle(cr, x, y, s, s * 0.5);
                cairo_fill(cr);
                cairo_restore(cr);
            }
    }

    void Yard(int k) {
        // Top left cell of each yard by colour index: 0 bottom left, 1 top left, 2 top right, 3
        // bottom right. This has to agree with the triangles in Centre.
        static const int row0[4] = {9, 0, 0, 9}, col0[4] = {0, 0, 9, 9};
        const double x = X(col0[k]), y = Y(row0[k]), s = 6 * cs;
        const Color seat = Seat(k);
        if (Neon()) {
            cairo_rectangle(cr, x, y, s, s);
            VectorArt::VerticalGradient(cr, y, y + s, K::Mix(L.frameTop, seat, 0.22f), K::Mix(L.frameBottom, seat, 0.12f));
            cairo_fill(cr);
            K::Glow(cr, [&] { VectorArt::RoundedRect(cr, x + cs * 0.3, y + cs * 0.3, s - cs * 0.6, s - cs * 0.6, cs * 0.45); },
                    seat, 2.0);
            VectorArt::RoundedRect(cr, x + cs * 0.8, y + cs * 0.8, s - cs * 1.6, s - cs * 1.6, cs * 0.5);
            K::Source(cr, K::Mix(L.trackShade, seat, 0.08f));
            cairo_fill(cr);
            K::Glow(cr, [&] { VectorArt::RoundedRect(cr, x + cs * 0.8, y + cs * 0.8, s - cs * 1.6, s - cs * 1.6, cs * 0.5); },
                    seat.WithAlpha(0.7f), 1.2);
        } else {
            cairo_rectangle(cr, x, y, s, s);
            VectorArt::VerticalGradient(cr, y, y + s, K::Shade(seat, 1.12f), K::Shade(seat, 0.8f));
            cairo_fill(cr);
            // Fine diagonal pinstripes give the yard some texture without noise.
            cairo_save(cr);
            cairo_rectangle(cr, x, y, s, s);
            cairo_clip(cr);
            cairo_set_line_width(cr, cs * 0.12);
            K::Source(cr, Color(1, 1, 1, 0.06f));
            // Starts one yard width to the left, because the lines rise to the right and would
            // otherwise miss the upper left half. The clip trims what lies outside.
            for (double d = -s; d < s; d += cs * 0.42) {
                cairo_move_to(cr, x + d, y + s);
                cairo_line_to(cr, x + d + s, y);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            // The inner card is inset by 0.8 of a cell on each side, which makes it 6 - 1.6 = 4.4
            // cells wide.
            const double ci = cs * 0.8, cw = s - 2 * ci, cr0 = cs * 0.55;
            VectorArt::RoundedRect(cr, x + ci, y + ci + 2, cw, cw, cr0);
            K::Shadow(cr, 10, 0, 3, Color(0, 0, 0, 0.38f));
            // Shadow has used up the path, so the card's outline is built again for the fill.
            VectorArt::RoundedRect(cr, x + ci, y + ci, cw, cw, cr0);
            VectorArt::VerticalGradient(cr, y + ci, y + ci + cw, L.yardInner, K::Shade(L.yardInner, 0.92f));
            cairo_fill(cr);
            VectorArt::RoundedRect(cr, x + ci + 3, y + ci + 3, cw - 6, cw - 6, cr0 - 3);
            K::Source(cr, seat.WithAlpha(0.22f));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        if (Is(BoardLook::Style::Frost)) Snowflake(x + s / 2, y + s / 2, cs * 0.5, seat.WithAlpha(0.3f));
        // Yard places are measured from the board's centre with y upwards, while the drawing has y
        // downwards. With cells of 60 and a frame of 30, T is 960 and the place (-270, -270) lands
        // on (210, 750), the middle of the bottom left yard.
        for (const Engine::Vec3& p : G.yards[static_cast<size_t>(k)]) Spot(T / 2 + p.x, T / 2 - p.y, seat);
    }

    void Spot(double sx, double sy, Color seat) {
        const double R = cs * 0.56;
        if (Neon()) {
            cairo_arc(cr, sx, sy, R, 0, 2 * pi);
            K::Radial(cr, sx, sy, 0, sx, sy, R, {{0, K::Mix(L.trackShade, seat, 0.32f)}, {1, K::Mix(L.trackShade, seat, 0.12f)}});
            cairo_fill(cr);
            K::Glow(cr, [&] { cairo_arc(cr, sx, sy, R, 0, 2 * pi); }, seat, 2.0);
            return;
        }
        // A socket: a coloured ring around a pale cup, lit from above, so a piece of the same
        // colour standing in it still stands out.
        cairo_arc(cr, sx, sy + 1.5, R + 1.5, 0, 2 * pi);
        K::Source(cr, Color(1, 1, 1, 0.9f));
        cairo_fill(cr);
        cairo_arc(cr, sx, sy, R, 0, 2 * pi);
        VectorArt::VerticalGradient(cr, sy - R, sy + R, K::Shade(seat, 1.1f), K::Shade(seat, 0.82f));
        cairo_fill(cr);
        cairo_arc(cr, sx, sy, R * 0.74, 0, 2 * pi);
        // The gradient starts below the cup's centre, so the brightest spot sits low, as in a
        // hollow lit from above.
        K::Radial(cr, sx, sy + R * 0.3, R * 0.05, sx, sy, R * 0.74,
                  {{0, Color::White()}, {0.6, K::Mix(seat, Color::White(), 0.82f)}, {1, K::Mix(seat, Color::White(), 0.6f)}});
        cairo_fill(cr);
        // Angles grow clockwise here because y points down, so 1.1 pi to 1.9 pi is the upper arc:
        // the shade under the cup's top edge.
        cairo_arc(cr, sx, sy, R * 0.74, pi * 1.1, pi * 1.9);
        K::Source(cr, K::Shade(seat, 0.6f).WithAlpha(0.35f));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }

    void Centre() {
        const double x0 = X(6), y0 = Y(6), s = 3 * cs, mx = x0 + s / 2, my = y0 + s / 2;
        // Each colour's triangle points from its arm into the centre: Blue below, Red left,
        // Green above, Yellow right.
        const double tri[4][4] = {{x0, y0 + s, x0 + s, y0 + s}, {x0, y0, x0, y0 + s}, {x0, y0, x0 + s, y0}, {x0 + s, y0, x0 + s, y0 + s}};
        for (int k = 0; k < 4; ++k) {
            auto path = [&] {
                cairo_move_to(cr, tri[k][0], tri[k][1]);
                cairo_line_to(cr, tri[k][2], tri[k][3]);
                cairo_line_to(cr, mx, my);
                cairo_close_path(cr);
            };
            path();
            // The middle of the triangle's outer side. The gradient runs from there to the board's
            // centre, brightening inwards, or darkening in Neon.
            const double bx = (tri[k][0] + tri[k][2]) / 2, by = (tri[k][1] + tri[k][3]) / 2;
            if (Neon())
                K::Linear(cr, bx, by, mx, my, {{0, K::Mix(L.trackShade, Seat(k), 0.62f)}, {1, K::Mix(L.trackShade, Seat(k), 0.12f)}});
            else
                K::Linear(cr, bx, by, mx, my, {{0, K::Shade(Seat(k), 0.86f)}, {1, K::Shade(Seat(k), 1.22f)}});
            cairo_fill(cr);
            if (Neon()) K::Glow(cr, path, Seat(k), 1.4);
        }
        if (!Neon()) {
            // Two white diagonals cover the seams between the triangles. The medallion drawn
            // afterwards hides the point where they all meet.
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x0 + s, y0 + s);
            cairo_move_to(cr, x0 + s, y0);
            cairo_line_to(cr, x0, y0 + s);
            K::Source(cr, Color(1, 1, 1, 0.85f));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        // The home medallion.
        const double R = cs * 0.62;
        if (Neon()) {
            cairo_arc(cr, mx, my, R, 0, 2 * pi);
            K::Source(cr, L.trackShade);
            cairo_fill(cr);
            K::Glow(cr, [&] { cairo_arc(cr, mx, my, R, 0, 2 * pi); }, L.frameRim, 1.8);
            K::Glow(cr, [&] { K::StarPath(cr, mx, my, R * 0.6, R * 0.26); }, L.mark, 1.4);
            return;
        }
        cairo_arc(cr, mx, my + 2, R, 0, 2 * pi);
        K::Shadow(cr, 8, 0, 2, Color(0, 0, 0, 0.4f));
        cairo_arc(cr, mx, my, R, 0, 2 * pi);
        VectorArt::VerticalGradient(cr, my - R, my + R, Color::White(), Color::Rgb(0xdfe4ee));
        cairo_fill(cr);
        cairo_arc(cr, mx, my, R - 4, 0, 2 * pi);
        K::Source(cr, Color::Rgb(0xf2b51f, 0.9f));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        K::StarPath(cr, mx, my + 1, R * 0.62, R * 0.27);
        VectorArt::VerticalGradient(cr, my - R * 0.6, my + R * 0.6, Color::Rgb(0xffe27a), Color::Rgb(0xe99a00));
        // Keeps the star's path for the outline that follows.
        cairo_fill_preserve(cr);
        K::Source(cr, Color::Rgb(0xb36b00, 0.8f));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }

    // An arrow on a colour's entry cell, pointing up its home column.
    void EntryArrow(int k) {
        const auto path = PlayerPathsScriptable::StandardPath(static_cast<Enums::PlayerColor>(k));
        // Takes the entry cell and the first home column cell from the path and makes both
        // zero-based for the row and column arithmetic.
        const int e = path[50] - 1, h = path[51] - 1;
        // The two cells are neighbours, so the difference is a unit step. Cells 218 and 203, for
        // instance, become 217 and 202, both in column 7 and in rows 14 and 13: dx = 0, dy = -1,
        // an arrow pointing up.
        const double dx = h % 15 - e % 15, dy = h / 15 - e / 15;
        const double cx = X(e % 15) + cs / 2, cy = Y(e / 15) + cs / 2, a = cs * 0.3;
        auto arrow = [&] {
            // Along (dx, dy), with (-dy, dx) across.
            auto pt = [&](double along, double across) {
                cairo_line_to(cr, cx + dx * along - dy * across, cy + dy * along + dx * across);
            };
            cairo_new_sub_path(cr);
            // Starts at the tip, goes round one barb, down the shaft and back up the other side.
            // The barbs reach 0.85 of a to either side and the shaft 0.35.
            pt(a, 0);
            pt(-a * 0.1, a * 0.85);
            pt(-a * 0.1, a * 0.35);
            pt(-a, a * 0.35);
            pt(-a, -a * 0.35);
            pt(-a * 0.1, -a * 0.35);
            pt(-a * 0.1, -a * 0.85);
            cairo_close_path(cr);
        };
        if (Neon()) {
            K::Glow(cr, arrow, Seat(k), 1.4);
            return;
        }
        arrow();
        K::Shadow(cr, 4, 0, 1.5, Color(0, 0, 0, 0.3f));
        arrow();
        VectorArt::VerticalGradient(cr, cy - a, cy + a, K::Shade(Seat(k), 1.15f), K::Shade(Seat(k), 0.85f));
        cairo_fill(cr);
    }

    void SafeStar(int n) {
        // A number off the board draws nothing.
        if (n < 1 || n > 225) return;
        const int r = (n - 1) / 15, c = (n - 1) % 15;
        const int owner = OwnerOf(n);
        // The extra unit sets the star slightly below the cell's centre.
        const double cx = X(c) + cs / 2, cy = Y(r) + cs / 2 + 1, ro = cs * 0.34, ri = cs * 0.15;
        if (Neon()) {
            K::Glow(cr, [&] { K::StarPath(cr, cx, cy, ro, ri); }, owner >= 0 ? Color::White() : L.mark, 1.5);
            return;
        }
        K::StarPath(cr, cx, cy + 1, ro, ri);
        K::Shadow(cr, 4, 0, 1.5, Color(0, 0, 0, owner >= 0 ? 0.35f : 0.18f));
        K::StarPath(cr, cx, cy, ro, ri);
        // On a cell that carries a player's colour the star is white, so it does not depend on the
        // mark colour standing out there.
        if (owner >= 0) {
            VectorArt::VerticalGradient(cr, cy - ro, cy + ro, Color::White(), Color::Rgb(0xe8ecf4));
            cairo_fill(cr);
            return;
        }
        VectorArt::VerticalGradient(cr, cy - ro, cy + ro, K::Shade(L.mark, 1.12f), K::Shade(L.mark, 0.92f));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(cr);
        K::Source(cr, K::Shade(L.mark, 0.78f));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }

    void Sheen() {
        K::Linear(cr, fw, fw, fw + 15 * cs, fw + 15 * cs,
                  {{0, Color(1, 1, 1, 0.12f)}, {0.45, Color(1, 1, 1, 0.0f)}, {1, Color(0, 0, 0, 0.05f)}});
        // Paints everything inside the current clip, so this must run while Paint still has the
        // playfield clip in place.
        cairo_paint(cr);
    }

    cairo_t* cr;
    const BoardLook& L;
    const BoardGeometry& G;
    // Cell size, frame width and the side of the whole board, in board units: T = 15 * cs + 2 *
    // fw.
    double cs, fw, T;
};

}  // namespace

void BoardArt::Paint(cairo_t* cr, double size, const BoardLook& look, const BoardGeometry& geometry) {
    const double T = 15 * geometry.cellSize + 2 * geometry.frameWidth;
    // An empty board or target would lead to a division by zero or a singular scale.
    if (T <= 0 || size <= 0) return;
    cairo_save(cr);
    // Maps the board's T units onto the wanted size: a board of 960 units drawn at 480 is scaled
    // by 0.5. Fixed widths such as the 2.5 unit rim shrink with it.
    cairo_scale(cr, size / T, size / T);
    Painter(cr, look, geometry).Paint();
    cairo_restore(cr);
}

Engine::SpritePtr BoardArt::Image(const BoardLook& look, const BoardGeometry& geometry) {
    const float T = 15 * geometry.cellSize + 2 * geometry.frameWidth;
    // The look and the geometry are captured by value, so the painting function does not depend on
    // the caller's objects staying alive. The picture is square, so the width alone sets the size.
    return Engine::Sprite::FromCairo(T, T, [look, geometry](cairo_t* cr, double w, double) { Paint(cr, w, look, geometry); });
}

Engine::SpritePtr BoardArt::SafeStar(const BoardLook& look, int cell, float cellSize) {
    return Engine::Sprite::FromCairo(cellSize, cellSize, [look, cell, cellSize](cairo_t* cr, double w, double) {
        BoardGeometry g;
        g.cellSize = cellSize;
        g.frameWidth = 0;
        const int r = (cell - 1) / 15, c = (cell - 1) % 15;
        cairo_scale(cr, w / cellSize, w / cellSize);
        // Shifts the board so that the wanted cell's corner falls on the origin: cell 92 moves it
        // one cell left and six up. The frame width of 0 makes column and row times the cell size
        // the exact offset.
        cairo_translate(cr, -c * cellSize, -r * cellSize);
        Painter(cr, look, g).StarOnly(cell);
    });
}

Engine::SpritePtr BoardArt::Thumbnail(const BoardLook& look, const BoardGeometry& geometry) {
    return Engine::Sprite::FromCairo(256, 256, [look, geometry](cairo_t* cr, double w, double) {
        const double pad = w * 0.06;
        cairo_save(cr);
        // The top margin is smaller than the side ones. At 256 pixels the board is 225.28 wide
        // with 15.36 at the sides, about 12.3 above and 18.4 below.
        cairo_translate(cr, pad, pad * 0.8);
        Paint(cr, w - 2 * pad, look, geometry);
        cairo_restore(cr);
    });
}

}  // namespace Kestrune::Inventory
