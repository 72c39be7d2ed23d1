/*
 * Draws the match's pictures with cairo, so none of them is read from an image file. Each method
 * returns a sprite made from a drawing function, either at a fixed size or resizable, where the
 * function works from the width and height it is given. The seat colours come from one table,
 * which the avatar frame and the timer ring share, so a seat looks the same in both.
 */
#include "game/scenes/MatchArt.h"

#include <cmath>
#include <numbers>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"

namespace Kestrune {

using namespace Engine;
using Enums::PlayerColor;
using std::numbers::pi;

// The enum's value is the index into the table, so the order of the colours must follow
// PlayerColor, and a value outside 0 to 3 would read past it.
Color MatchArt::SeatColor(PlayerColor color) {
    static const Color seats[4] = {Color::Rgb(0x2d7cf6), Color::Rgb(0xf0433a), Color::Rgb(0x22b45a),
                                   Color::Rgb(0xffc21a)};
    return seats[static_cast<int>(color)];
}

SpritePtr MatchArt::AvatarFace(int index) {
    static const uint32_t skins[] = {0xf2c6a0, 0xd99a6c, 0x8d5a3b, 0xf7d9c4, 0xc68642, 0xe0ac69};
    static const uint32_t hair[] = {0x3b2414, 0x111111, 0xd9a441, 0x7a3e1d, 0x2b2b2b, 0xb5651d};
    static const uint32_t backs[] = {0x8ec5ff, 0xffb3a7, 0xa8e6b8, 0xffe28a, 0xd4b8ff, 0xffc7e8};
    // In C++ the remainder of a negative number is negative or zero, hence the added 6 and the
    // second remainder: -1 gives 5, and 6 gives 0.
    const int i = ((index % 6) + 6) % 6;
    return Sprite::FromCairo(140, 140, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * pi);
        VectorArt::SetColor(cr, Color::Rgb(backs[i]));
        cairo_fill(cr);
        // The same circle is now the clip, so what follows is cut at the edge of the disc. The
        // shoulders need it: their centre is at 160, below the picture's 140, and only the part
        // from 102 down to the rim shows.
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * pi);
        cairo_clip(cr);
        cairo_arc(cr, w / 2, h + 20, 58, 0, 2 * pi);  // shoulders
        // The clothes borrow a colour from the hair table two places on, so they differ from the
        // hair of the same face. Face 5 takes entry 7 % 6 = 1.
        VectorArt::SetColor(cr, Color::Rgb(hair[(i + 2) % 6]));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2 + 4, 36, 0, 2 * pi);  // face
        VectorArt::SetColor(cr, Color::Rgb(skins[i]));
        cairo_fill(cr);
        // Cairo's y axis points down, so the arc from pi to 2 pi is the upper half. It is filled
        // after the face and covers its top.
        cairo_arc(cr, w / 2, h / 2 - 6, 38, pi, 2 * pi);  // hair
        VectorArt::SetColor(cr, Color::Rgb(hair[i]));
        cairo_fill(cr);
        // Here the angles lie below the centre, which bends the line into a smile.
        cairo_arc(cr, w / 2, h / 2 + 18, 12, 0.15 * pi, 0.85 * pi);  // smile
        VectorArt::SetColor(cr, Color::Rgb(0x7a2e1f));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
    });
}

SpritePtr MatchArt::Eyes(bool open) {
    return Sprite::FromCairo(60, 20, [=](cairo_t* cr, double w, double h) {
        VectorArt::SetColor(cr, Color::Rgb(0x1d1d28));
        // The eyes sit at 16 and 44 in the 60 wide picture. Open ones are dots, closed ones short
        // flat lines at the same places.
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
        // The coloured ring covers radii 66 to 78. The white line, from 76.75 to 79.25, is drawn
        // second, so it lies over the ring's outer edge and still ends inside the picture's 80.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * pi);
        cairo_set_line_width(cr, 2.5);
        VectorArt::SetColor(cr, Color::White());
        cairo_stroke(cr);
    });
}

SpritePtr MatchArt::TimerRing(PlayerColor color) {
    const Color c = Inventory::ArtKit::Mix(SeatColor(color), Color::White(), 0.35f);
    return Sprite::FromCairo(184, 184, [=](cairo_t* cr, double w, double h) {
        // The ring covers radii 80 to 92, from the outer edge of the 160 wide avatar frame to the
        // edge of this picture, so at equal scale it surrounds the frame.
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
            // The outline grows by g on its sides, top and tip. At g = 3 the tip reaches 59, just
            // inside the 60 high picture, so a wider rim would be cut off.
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
        // The larger white arrow goes first and the coloured one on top of it, which leaves the
        // rim showing.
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
        // The glow is centred a little above the middle. Past the outer circle a cairo gradient
        // keeps its last colour, so the corners stay dark blue at any shape of screen.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.45, 50, w / 2, h * 0.45, h * 0.75);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.20, 0.36, 0.78);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.11, 0.30);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        // The context holds its own reference to the pattern, so this gives up only the one from
        // its creation. Without it, every drawing would leak a pattern.
        cairo_pattern_destroy(g);
    });
}

}  // namespace Kestrune
