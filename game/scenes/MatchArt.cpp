#include "game/scenes/MatchArt.h"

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

void Star(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        const double a = -pi / 2 + i * pi / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color Lighter(Color c, float f) { return Color::Lerp(c, Color::White(), f); }

Color ColorOf(const MatchArt::BoardPalette& p, int color) {
    switch (color) {
        case 0: return p.Blue;
        case 1: return p.Red;
        case 2: return p.Green;
        default: return p.Yellow;
    }
}

// Which colour owns a cell for painting: yards, start cells and home columns; -1 for none.
int OwnerOfCell(int r, int c) {
    if (r >= 9 && c <= 5) return 0;
    if (r <= 5 && c <= 5) return 1;
    if (r <= 5 && c >= 9) return 2;
    if (r >= 9 && c >= 9) return 3;
    if (c == 7 && r >= 8 && r <= 13) return 0;
    if (r == 7 && c >= 1 && c <= 6) return 1;
    if (c == 7 && r >= 1 && r <= 6) return 2;
    if (r == 7 && c >= 8 && c <= 13) return 3;
    const int n = r * 15 + c + 1;
    if (n == 202) return 0;
    if (n == 92) return 1;
    if (n == 24) return 2;
    if (n == 134) return 3;
    return -1;
}

}  // namespace

MatchArt::BoardPalette MatchArt::Palette(int design) {
    if (design == 1)
        return {Color::Rgb(0x5a3b22), Color::Rgb(0xf3e4c8), Color::Rgb(0xb99a70), Color::Rgb(0x2f6fd6),
                Color::Rgb(0xc93a3a), Color::Rgb(0x2e9e57), Color::Rgb(0xe6a817), Color::Rgb(0xfff6e6)};
    return {Color::Rgb(0x24304f), Color::Rgb(0xffffff), Color::Rgb(0xc9cfdc), Color::Rgb(0x2d7cf6),
            Color::Rgb(0xf0433a), Color::Rgb(0x22b45a), Color::Rgb(0xffc21a), Color::Rgb(0xffffff)};
}

Color MatchArt::SeatColor(PlayerColor color) { return ColorOf(Palette(0), static_cast<int>(color)); }

SpritePtr MatchArt::Board(int design, float cell, const std::vector<int>& safe) {
    const float size = cell * 15;
    const BoardPalette p = Palette(design);
    return Sprite::FromCairo(size + cell * 0.6f, size + cell * 0.6f, [=](cairo_t* cr, double w, double) {
        const double m = cell * 0.3;
        VectorArt::RoundedRect(cr, 0, 0, w, w, cell * 0.45);
        VectorArt::SetColor(cr, p.Frame);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, m, m);
        VectorArt::SetColor(cr, p.Track);
        cairo_rectangle(cr, 0, 0, size, size);
        cairo_fill(cr);
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 15; ++c) {
                const bool yard = (r <= 5 || r >= 9) && (c <= 5 || c >= 9);
                const bool centre = r >= 6 && r <= 8 && c >= 6 && c <= 8;
                if (yard || centre) continue;
                const int owner = OwnerOfCell(r, c);
                if (owner >= 0) {
                    VectorArt::SetColor(cr, ColorOf(p, owner));
                    cairo_rectangle(cr, c * cell, r * cell, cell, cell);
                    cairo_fill(cr);
                }
                VectorArt::SetColor(cr, p.Line);
                cairo_set_line_width(cr, 1.5);
                cairo_rectangle(cr, c * cell, r * cell, cell, cell);
                cairo_stroke(cr);
            }
        // Yards: a coloured block with a white court and four spots.
        const int yardRow[4] = {9, 0, 0, 9}, yardCol[4] = {0, 0, 9, 9};
        for (int k = 0; k < 4; ++k) {
            const double x = yardCol[k] * cell, y = yardRow[k] * cell, s = 6 * cell;
            const Color col = ColorOf(p, k);
            VectorArt::VerticalGradient(cr, y, y + s, Lighter(col, 0.15f), Darker(col, 0.85f));
            cairo_rectangle(cr, x, y, s, s);
            cairo_fill(cr);
            VectorArt::RoundedRect(cr, x + cell, y + cell, 4 * cell, 4 * cell, cell * 0.5);
            VectorArt::SetColor(cr, p.YardInner);
            cairo_fill(cr);
            for (int i = 0; i < 4; ++i) {
                const double cx = x + (i % 2 == 0 ? 2 : 4) * cell, cy = y + (i < 2 ? 2 : 4) * cell;
                cairo_arc(cr, cx, cy, cell * 0.62, 0, 2 * pi);
                VectorArt::SetColor(cr, Lighter(col, 0.55f));
                cairo_fill_preserve(cr);
                VectorArt::SetColor(cr, Darker(col, 0.9f));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
        }
        // The centre: four triangles pointing home.
        const double cx0 = 6 * cell, cy0 = 6 * cell, cs = 3 * cell, mx = cx0 + cs / 2, my = cy0 + cs / 2;
        const double tri[4][4] = {{cx0, cy0 + cs, cx0 + cs, cy0 + cs},   // Blue: bottom
                                  {cx0, cy0, cx0, cy0 + cs},             // Red: left
                                  {cx0, cy0, cx0 + cs, cy0},             // Green: top
                                  {cx0 + cs, cy0, cx0 + cs, cy0 + cs}};  // Yellow: right
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, tri[k][0], tri[k][1]);
            cairo_line_to(cr, tri[k][2], tri[k][3]);
            cairo_line_to(cr, mx, my);
            cairo_close_path(cr);
            VectorArt::SetColor(cr, ColorOf(p, k));
            cairo_fill(cr);
        }
        for (int n : safe) {
            const int r = (n - 1) / 15, c = (n - 1) % 15;
            const int owner = OwnerOfCell(r, c);
            Star(cr, (c + 0.5) * cell, (r + 0.5) * cell, cell * 0.36);
            VectorArt::SetColor(cr, owner >= 0 ? Color::White().WithAlpha(0.9f) : Color::Rgb(0x9aa3b5));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    });
}

SpritePtr MatchArt::Piece(int design, PlayerColor color) {
    const Color base = SeatColor(color);
    if (design == 1)
        return Sprite::FromCairo(60, 60, [=](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2 + 3, w / 2 - 3, 0, 2 * pi);
            VectorArt::SetColor(cr, Color(0, 0, 0, 0.3f));
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * pi);
            VectorArt::SetColor(cr, Color::White());
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h / 2, w / 2 - 8, 0, 2 * pi);
            VectorArt::VerticalGradient(cr, 8, h - 8, Lighter(base, 0.3f), Darker(base, 0.8f));
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h / 2, w / 2 - 17, 0, 2 * pi);
            VectorArt::SetColor(cr, Color::White().WithAlpha(0.85f));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    return Sprite::FromCairo(56, 74, [=](cairo_t* cr, double w, double h) {
        // Shadow, base, body, head: a classic pawn with a white rim.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h - 8);
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, w / 2 - 4, 0, 2 * pi);
        cairo_restore(cr);
        VectorArt::SetColor(cr, Color(0, 0, 0, 0.3f));
        cairo_fill(cr);
        auto pawn = [&](double grow) {
            cairo_new_path(cr);
            cairo_move_to(cr, 8 - grow, h - 10 + grow);
            cairo_curve_to(cr, 8 - grow, h - 24, w / 2 - 9 - grow, h - 30, w / 2 - 7 - grow, 30);
            cairo_line_to(cr, w / 2 + 7 + grow, 30);
            cairo_curve_to(cr, w / 2 + 9 + grow, h - 30, w - 8 + grow, h - 24, w - 8 + grow, h - 10 + grow);
            cairo_close_path(cr);
            cairo_new_sub_path(cr);
            cairo_arc(cr, w / 2, 19, 14 + grow, 0, 2 * pi);
        };
        pawn(3);
        VectorArt::SetColor(cr, Color::White());
        cairo_fill(cr);
        pawn(0);
        VectorArt::VerticalGradient(cr, 4, h - 8, Lighter(base, 0.35f), Darker(base, 0.75f));
        cairo_fill(cr);
        cairo_arc(cr, w / 2 - 5, 14, 5, 0, 2 * pi);
        VectorArt::SetColor(cr, Color::White().WithAlpha(0.55f));
        cairo_fill(cr);
    });
}

SpritePtr MatchArt::AvatarFace(int index) {
    static const uint32_t skins[] = {0xf2c6a0, 0xd99a6c, 0x8d5a3b, 0xf7d9c4, 0xc68642, 0xe0ac69};
    static const uint32_t hair[] = {0x3b2414, 0x111111, 0xd9a441, 0x7a3e1d, 0x2b2b2b, 0xb5651d};
    static const uint32_t backs[] = {0x8ec5ff, 0xffb3a7, 0xa8e6b8, 0xffe28a, 0xd4b8ff, 0xffc7e8};
    const int i = ((index % 6) + 6) % 6;
    return Sprite::FromCairo(140, 140, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * pi);
        VectorArt::SetColor(cr, Color::Rgb(backs[i]));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * pi);
        cairo_clip(cr);
        cairo_arc(cr, w / 2, h + 20, 58, 0, 2 * pi);  // shoulders
        VectorArt::SetColor(cr, Color::Rgb(hair[(i + 2) % 6]));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 + 4, 36, 0, 2 * pi);  // face
        VectorArt::SetColor(cr, Color::Rgb(skins[i]));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 - 6, 38, pi, 2 * pi);  // hair
        VectorArt::SetColor(cr, Color::Rgb(hair[i]));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 + 18, 12, 0.15 * pi, 0.85 * pi);  // smile
        VectorArt::SetColor(cr, Color::Rgb(0x7a2e1f));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    });
}

SpritePtr MatchArt::Eyes(bool open) {
    return Sprite::FromCairo(60, 20, [=](cairo_t* cr, double w, double h) {
        VectorArt::SetColor(cr, Color::Rgb(0x1d1d28));
        for (double x : {w / 2 - 14, w / 2 + 14}) {
            if (open) {
                cairo_arc(cr, x, h / 2, 5.5, 0, 2 * pi);
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 3);
                cairo_move_to(cr, x - 6, h / 2);
                cairo_line_to(cr, x + 6, h / 2);
                cairo_stroke(cr);
            }
        }
    });
}

SpritePtr MatchArt::AvatarFrame(PlayerColor color) {
    const Color c = SeatColor(color);
    return Sprite::FromCairo(160, 160, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 8, 0, 2 * pi);
        cairo_set_line_width(cr, 12);
        VectorArt::SetColor(cr, c);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * pi);
        cairo_set_line_width(cr, 2.5);
        VectorArt::SetColor(cr, Color::White());
        cairo_stroke(cr);
    });
}

SpritePtr MatchArt::TimerRing(PlayerColor color) {
    const Color c = Lighter(SeatColor(color), 0.35f);
    return Sprite::FromCairo(184, 184, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 6, 0, 2 * pi);
        cairo_set_line_width(cr, 12);
        VectorArt::SetColor(cr, c);
        cairo_stroke(cr);
    });
}

SpritePtr MatchArt::Panel(Color top, Color bottom, float radius) {
    return Sprite::Resizable([=](cairo_t* cr, double w, double h) {
        VectorArt::Card(cr, w, h, radius, 6, top, bottom, 5, 10);
    });
}

SpritePtr MatchArt::Circle(Color color) {
    return Sprite::FromCairo(64, 64, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * pi);
        VectorArt::SetColor(cr, color);
        cairo_fill(cr);
    });
}

SpritePtr MatchArt::Hand() {
    return Sprite::FromCairo(60, 60, [](cairo_t* cr, double w, double) {
        // A pointing arrow with a white rim, bobbing above the die.
        auto arrow = [&](double g) {
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2, 56 + g);
            cairo_line_to(cr, 8 - g, 26 - g * 0.5);
            cairo_line_to(cr, 20 - g, 26 - g * 0.5);
            cairo_line_to(cr, 20 - g, 4 - g);
            cairo_line_to(cr, 40 + g, 4 - g);
            cairo_line_to(cr, 40 + g, 26 - g * 0.5);
            cairo_line_to(cr, 52 + g, 26 - g * 0.5);
            cairo_close_path(cr);
        };
        arrow(3);
        VectorArt::SetColor(cr, Color::White());
        cairo_fill(cr);
        arrow(0);
        VectorArt::VerticalGradient(cr, 4, 56, Color::Rgb(0xffe066), Color::Rgb(0xff9f1a));
        cairo_fill(cr);
    });
}

SpritePtr MatchArt::Background() {
    return Sprite::Resizable([](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.45, 50, w / 2, h * 0.45, h * 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.36, 0.78);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.11, 0.30);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
}

}  // namespace Kestrune
