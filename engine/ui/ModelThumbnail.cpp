/*
 * Paints small pictures of a game piece, a board or a die with cairo and draws them as a texture.
 * The painters scale their art from the shorter side, so it keeps its proportions in any
 * rectangle. Drawing wraps the chosen painter in a resizable sprite, kept until the kind or a
 * design colour differs from the remembered copy. Tint and fading are applied when the texture is
 * drawn, so they don't replace the sprite.
 */
#include "engine/ui/ModelThumbnail.h"

#include <cmath>

#include "engine/render/VectorArt.h"

namespace Kestrune::Engine {
namespace {
constexpr double Pi = 3.14159265358979323846;
// Scales brightness and leaves alpha alone. Channels stop at 1, so brightening a vivid colour can
// also shift its hue.
Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
}  // namespace

// Painted back to front, with heights measured upwards from `base`. In a 100 x 100 area base is 88
// and the head is centred at y = 24 with radius 15, so the figure and its shadow span about 9 to
// 98.
void ModelThumbnail::PaintPiece(cairo_t* cr, double w, double h, Color body, Color highlight) {
    double s = std::min(w, h), cx = w / 2, base = h / 2 + s * 0.38;
    // Contact shadow.
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, 1, 0.28);
    cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, 0, 0, 0, s * 0.36);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0, 0, 0, 0.4);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0, 0);
    // Set while the scale is in force, so the gradient is flattened together with the disc.
    cairo_set_source(cr, sh);
    cairo_arc(cr, 0, 0, s * 0.36, 0, 2 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);
    auto bodyGradient = [&](double x0, double x1) {
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
        Color l = Shade(body, 1.25f), m = body, d = Shade(body, 0.62f);
        cairo_pattern_add_color_stop_rgb(g, 0, m.r, m.g, m.b);
        cairo_pattern_add_color_stop_rgb(g, 0.3, l.r, l.g, l.b);
        cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
        cairo_set_source(cr, g);
        // The context holds its own reference after cairo_set_source, so this one can be released.
        cairo_pattern_destroy(g);
    };
    // Base disc, bell-shaped body, collar, head.
    cairo_save(cr);
    cairo_translate(cr, cx, base - s * 0.04);
    cairo_scale(cr, 1, 0.32);
    cairo_arc(cr, 0, 0, s * 0.3, 0, 2 * Pi);
    // Restoring keeps the path, already flattened, and brings back the coordinates in which
    // bodyGradient's x range is given.
    cairo_restore(cr);
    bodyGradient(cx - s * 0.3, cx + s * 0.3);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.26, base - s * 0.06);
    cairo_curve_to(cr, cx - s * 0.2, base - s * 0.3, cx - s * 0.08, base - s * 0.36, cx - s * 0.09, base - s * 0.5);
    cairo_line_to(cr, cx + s * 0.09, base - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.08, base - s * 0.36, cx + s * 0.2, base - s * 0.3, cx + s * 0.26, base - s * 0.06);
    cairo_close_path(cr);
    bodyGradient(cx - s * 0.26, cx + s * 0.26);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, base - s * 0.5);
    cairo_scale(cr, 1, 0.35);
    cairo_arc(cr, 0, 0, s * 0.15, 0, 2 * Pi);
    cairo_restore(cr);
    bodyGradient(cx - s * 0.15, cx + s * 0.15);
    cairo_fill(cr);
    cairo_arc(cr, cx, base - s * 0.64, s * 0.15, 0, 2 * Pi);
    // The small inner circle sits up and to the left of the head's centre, which puts the
    // highlight there; the outer radius slightly exceeds the head's 0.15.
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - s * 0.05, base - s * 0.69, s * 0.01, cx, base - s * 0.64, s * 0.16);
    Color hl = Color::Lerp(Shade(body, 1.4f), highlight, 0.5f), d = Shade(body, 0.62f);
    cairo_pattern_add_color_stop_rgb(head, 0, hl.r, hl.g, hl.b);
    cairo_pattern_add_color_stop_rgb(head, 0.45, body.r, body.g, body.b);
    cairo_pattern_add_color_stop_rgb(head, 1, d.r, d.g, d.b);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
}

// `seats` runs clockwise from the top left, and the yards, home columns and centre triangles all
// use that order. They are placed on a grid of 15 x 15 cells of side g that starts at (ox, oy).
void ModelThumbnail::PaintBoard(cairo_t* cr, double w, double h, Color frame, Color cells, const Color seats[4]) {
    double s = std::min(w, h) * 0.86, x = (w - s) / 2, y = (h - s) / 2;
    VectorArt::RoundedRect(cr, x, y + s * 0.03, s, s, s * 0.08);
    VectorArt::SoftShadow(cr, s * 0.06, 0, s * 0.02, Color(0, 0, 0, 0.4f));
    VectorArt::RoundedRect(cr, x, y, s, s, s * 0.08);
    VectorArt::VerticalGradient(cr, y, y + s, Shade(frame, 1.15f), Shade(frame, 0.8f));
    cairo_fill(cr);
    // In a 100 x 100 area s is 86, the rim 5.16 and a cell (86 - 10.32) / 15, about 5.05.
    double in = s * 0.06, g = (s - 2 * in) / 15.0;
    double ox = x + in, oy = y + in;
    VectorArt::SetColor(cr, cells);
    cairo_rectangle(cr, ox, oy, g * 15, g * 15);
    cairo_fill(cr);
    // Yards: top-left Blue, top-right Red, bottom-right Green, bottom-left Yellow.
    const double yard[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
    for (int i = 0; i < 4; ++i) {
        double yx = ox + yard[i][0] * g, yy = oy + yard[i][1] * g;
        VectorArt::RoundedRect(cr, yx + g * 0.15, yy + g * 0.15, g * 5.7, g * 5.7, g * 0.8);
        VectorArt::SetColor(cr, seats[i]);
        cairo_fill(cr);
        VectorArt::RoundedRect(cr, yx + g * 1.1, yy + g * 1.1, g * 3.8, g * 3.8, g * 0.6);
        VectorArt::SetColor(cr, cells);
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {
            // k % 2 picks the column and k / 2 the row; the offsets 2.1 and 3.9 lie evenly about
            // the yard's middle at 3.
            cairo_arc(cr, yx + g * (2.1 + (k % 2) * 1.8), yy + g * (2.1 + (k / 2) * 1.8), g * 0.55, 0, 2 * Pi);
            VectorArt::SetColor(cr, seats[i]);
            cairo_fill(cr);
        }
    }
    // Home columns and the centre triangles.
    VectorArt::SetColor(cr, seats[0]);
    // Covers cells 1 to 5 of the arm, so the outermost cell keeps the plain colour.
    cairo_rectangle(cr, ox + g, oy + 7 * g, 5 * g, g);
    cairo_fill(cr);
    VectorArt::SetColor(cr, seats[1]);
    cairo_rectangle(cr, ox + 7 * g, oy + g, g, 5 * g);
    cairo_fill(cr);
    VectorArt::SetColor(cr, seats[2]);
    cairo_rectangle(cr, ox + 9 * g, oy + 7 * g, 5 * g, g);
    cairo_fill(cr);
    VectorArt::SetColor(cr, seats[3]);
    cairo_rectangle(cr, ox + 7 * g, oy + 9 * g, g, 5 * g);
    cairo_fill(cr);
    double c = 7.5 * g;
    // Each row is one side of the central 3 x 3 square: left, top, right, bottom. The board's
    // centre completes the triangle.
    const double tri[4][4] = {{6, 6, 6, 9}, {6, 6, 9, 6}, {9, 6, 9, 9}, {6, 9, 9, 9}};
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, ox + tri[i][0] * g, oy + tri[i][1] * g);
        cairo_line_to(cr, ox + tri[i][2] * g, oy + tri[i][3] * g);
        cairo_line_to(cr, ox + c, oy + c);
        cairo_close_path(cr);
        VectorArt::SetColor(cr, seats[i]);
        cairo_fill(cr);
    }
    // Grid lines of the track.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_set_line_width(cr, g * 0.06);
    // Grid positions 6 to 9 give the lengthwise lines of the four arms; the next loop adds the
    // crosswise ones, making 3 x 6 cells per arm.
    for (int i = 0; i <= 15; ++i) {
        if (i >= 6 && i <= 9) {
            cairo_move_to(cr, ox + i * g, oy);
            cairo_line_to(cr, ox + i * g, oy + 6 * g);
            cairo_move_to(cr, ox + i * g, oy + 9 * g);
            cairo_line_to(cr, ox + i * g, oy + 15 * g);
            cairo_move_to(cr, ox, oy + i * g);
            cairo_line_to(cr, ox + 6 * g, oy + i * g);
            cairo_move_to(cr, ox + 9 * g, oy + i * g);
            cairo_line_to(cr, ox + 15 * g, oy + i * g);
        }
    }
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, ox + i * g, oy + 6 * g);
        cairo_line_to(cr, ox + i * g, oy + 9 * g);
        cairo_move_to(cr, ox + (9 + i + 1) * g, oy + 6 * g);
        cairo_line_to(cr, ox + (9 + i + 1) * g, oy + 9 * g);
        cairo_move_to(cr, ox + 6 * g, oy + i * g);
        cairo_line_to(cr, ox + 9 * g, oy + i * g);
        cairo_move_to(cr, ox + 6 * g, oy + (9 + i + 1) * g);
        cairo_line_to(cr, ox + 9 * g, oy + (9 + i + 1) * g);
    }
    // One stroke for the whole path, so the translucent lines don't darken where they cross.
    cairo_stroke(cr);
}

void ModelThumbnail::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f) return;
    // m_Sprite is tested first because the remembered values mean nothing before the first build,
    // even if they happen to equal the fields.
    bool same = m_Sprite && m_DrawnKind == kind && m_DrawnPrimary == primary && m_DrawnSecondary == secondary;
    for (int i = 0; i < 4 && same; ++i) same = m_DrawnSeats[i] == seats[i];
    if (!same) {
        ModelKind k = kind;
        Color a = primary, b = secondary;
        Color st[4] = {seats[0], seats[1], seats[2], seats[3]};
        // Captures copies rather than the component, so later field changes can't alter a sprite
        // already built.
        m_Sprite = Sprite::Resizable([k, a, b, st](cairo_t* cr, double w, double h) {
            if (k == ModelKind::Piece)
                PaintPiece(cr, w, h, a, b);
            else if (k == ModelKind::Board)
                PaintBoard(cr, w, h, a, b, st);
            else
                DieArt::Paint(cr, w / 2, h / 2, std::min(w, h) * 0.5,
                              Quat::AxisAngle({1, 0, 0}, -28) * Quat::AxisAngle({0, 1, 0}, 32), DieStyle{a, b, true});
        });
        m_DrawnKind = kind;
        m_DrawnPrimary = primary;
        m_DrawnSecondary = secondary;
        for (int i = 0; i < 4; ++i) m_DrawnSeats[i] = seats[i];
    }
    Rect r = LocalRect();
    float zoom = ctx.world ? ctx.cameraZoom : 1;
    TextureRef tex = p.SpriteTexture(*m_Sprite, PixelsFor(r.width, p.PixelsPerUnit(), zoom), PixelsFor(r.height, p.PixelsPerUnit(), zoom));
    p.DrawTexture(tex, nullptr, ToCanvas(r, ctx), c);
}

}  // namespace Kestrune::Engine
