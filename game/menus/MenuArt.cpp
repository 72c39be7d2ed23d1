/*
 * Draws the menu pictures with cairo and hands each out as a sprite under a cache name. The
 * single-colour icons go through one helper that sets a 100 by 100 grid, white ink and round
 * strokes before the icon's own drawing runs; the two switch pictures have a canvas and colours of
 * their own. Holes and gaps are made with cairo's CLEAR operator, which erases what is already
 * drawn, so the order of steps in an icon matters. Each cairo fill or stroke also empties the
 * path, which is what keeps one shape from being joined to the next.
 */
#include "game/menus/MenuArt.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "engine/render/CachedArt.h"
#include "engine/render/VectorArt.h"

namespace Kestrune::UI {

using namespace Engine;

namespace {
using std::numbers::pi;
using VA = VectorArt;
constexpr CachedArt Cached("menus/");

// Icons are drawn on a 100 x 100 grid.
SpritePtr Icon(const char* name, const std::function<void(cairo_t*)>& draw) {
    // The outer lambda borrows draw, which lives only until Icon returns, so it has to run within
    // this call. The inner one takes its own copy and does not depend on that.
    return Cached(name, [&draw] {
        return Sprite::FromCairo(100, 100, [draw](cairo_t* cr, double w, double) {
            // Both axes scale by the width, which suits the square canvas. On a 200 pixel wide
            // surface the factor is 2, so a line width of 8 comes out as 16 pixels.
            cairo_scale(cr, w / 100, w / 100);
            VA::SetColor(cr, Color::White());
            // Round caps and joins are set here for every icon, so most drawings choose only a
            // line width.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            draw(cr);
        });
    });
}

// The switch rows' pictures, drawn whole or struck through while their switch is off.
void DrawMusic(cairo_t* cr) {
    // cairo_arc links the second circle to the first with a line from (43, 74) to (85, 66). The
    // fill closes back along that same line, so it encloses nothing and only the two note heads
    // show. With a stroke the line would be visible.
    cairo_arc(cr, 30, 74, 13, 0, 2 * pi);
    cairo_arc(cr, 72, 66, 13, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 41, 74);
    cairo_line_to(cr, 41, 24);
    cairo_line_to(cr, 83, 16);
    cairo_line_to(cr, 83, 66);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 41, 30);
    cairo_line_to(cr, 83, 22);
    cairo_stroke(cr);
}

void DrawSound(cairo_t* cr) {
    cairo_move_to(cr, 14, 38);
    cairo_line_to(cr, 32, 38);
    cairo_line_to(cr, 54, 18);
    cairo_line_to(cr, 54, 82);
    cairo_line_to(cr, 32, 62);
    cairo_line_to(cr, 14, 62);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 7);
    // The waves share the centre (56, 50) and open about 51 degrees above and below the
    // horizontal. Each is stroked on its own, as two arcs in one path would be joined by a line.
    cairo_arc(cr, 56, 50, 14, -pi / 3.5, pi / 3.5);
    cairo_stroke(cr);
    cairo_arc(cr, 56, 50, 28, -pi / 3.5, pi / 3.5);
    cairo_stroke(cr);
}

void DrawVibration(cairo_t* cr) {
    cairo_set_line_width(cr, 7);
    VA::RoundedRect(cr, 33, 14, 34, 72, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 44, 74);
    cairo_line_to(cr, 56, 74);
    cairo_stroke(cr);
    for (double s : {-1.0, 1.0}) {
        // The zigzags mirror each other about x = 50: for s = -1 the line swings between 20 and
        // 14, for s = 1 between 80 and 86. Both stay clear of the phone's outline, which spans 33
        // to 67.
        double x = 50 + s * 30;
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + s * 6, 40);
        cairo_line_to(cr, x, 50);
        cairo_line_to(cr, x + s * 6, 60);
        cairo_line_to(cr, x, 70);
        cairo_stroke(cr);
    }
}

// Takes a drawing that leaves the path empty, since anything left in it would be stroked along
// with the slash.
void Slashed(cairo_t* cr, void (*draw)(cairo_t*)) {
    draw(cr);
    // A gap cut around the stroke keeps it readable over the white picture.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The cleared band is 20 wide and the white slash 8, leaving 6 units clear on either side. The
    // operator must go back to OVER in between, or the second stroke would erase too.
    cairo_set_line_width(cr, 20);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 84, 84);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, 16, 16);
    cairo_line_to(cr, 84, 84);
    cairo_stroke(cr);
}

SpritePtr Switch(const char* name, bool on) {
    return Cached(name, [on] {
        return Sprite::FromCairo(160, 88, [on](cairo_t* cr, double w, double h) {
            // Half the track's height of 0.84 h, so the ends are full half circles.
            double r = h * 0.42;
            VA::RoundedRect(cr, w * 0.03, h * 0.08, w * 0.94, h * 0.84, r);
            if (on)
                VA::VerticalGradient(cr, 0, h, Color::Rgb(0x5fe08a), Color::Rgb(0x23a94e));
            else
                VA::VerticalGradient(cr, 0, h, Color::Rgb(0xc9cedc), Color::Rgb(0xa4abbf));
            cairo_fill(cr);
            // The knob's centre lies one radius in from the track's end. At 160 x 88, r is 36.96,
            // which puts it at about 118.2 when on and 41.8 when off.
            double cx = on ? w * 0.97 - r : w * 0.03 + r;
            cairo_save(cr);
            VA::SoftShadow(cr, 4, 0, 2, Color(0, 0, 0, 0.25f));
            cairo_restore(cr);
            // A faint disc, slightly larger and lower than the knob, goes down first. The white
            // knob covers its top, so only a thin rim shows along the lower edge.
            cairo_arc(cr, cx, h * 0.5, r * 0.82, 0, 2 * pi);
            VA::SetColor(cr, Color(0.1f, 0.12f, 0.2f, 0.18f));
            cairo_fill(cr);
            cairo_arc(cr, cx, h * 0.47, r * 0.8, 0, 2 * pi);
            VA::SetColor(cr, Color::White());
            cairo_fill(cr);
        });
    });
}
}  // namespace

SpritePtr MenuArt::SwitchOn() { return Switch("switch-on", true); }
SpritePtr MenuArt::SwitchOff() { return Switch("switch-off", false); }

SpritePtr MenuArt::MusicIcon() { return Icon("music", DrawMusic); }

// Slashed runs the same DrawMusic as the plain icon, so a change to the picture reaches both
// states.
SpritePtr MenuArt::MusicIconOff() { return Icon("music-off", [](cairo_t* cr) { Slashed(cr, DrawMusic); }); }

SpritePtr MenuArt::SoundIcon() { return Icon("sound", DrawSound); }

SpritePtr MenuArt::SoundIconOff() { return Icon("sound-off", [](cairo_t* cr) { Slashed(cr, DrawSound); }); }

SpritePtr MenuArt::VibrationIcon() { return Icon("vibration", DrawVibration); }

SpritePtr MenuArt::VibrationIconOff() { return Icon("vibration-off", [](cairo_t* cr) { Slashed(cr, DrawVibration); }); }

SpritePtr MenuArt::FacebookIcon() {
    return Icon("facebook", [](cairo_t* cr) {
        cairo_set_line_width(cr, 13);
        cairo_move_to(cr, 58, 92);
        cairo_line_to(cr, 58, 36);
        // The first control point lies straight above (58, 36), so the hook leaves the stem
        // without a kink.
        cairo_curve_to(cr, 58, 22, 64, 16, 80, 16);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 11);
        cairo_move_to(cr, 38, 50);
        cairo_line_to(cr, 76, 50);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::GoogleIcon() {
    // A game pad: the Play Games sign.
    return Icon("google", [](cairo_t* cr) {
        // The radius of 22 is half the height of 44, which makes the pad a pill.
        VA::RoundedRect(cr, 8, 30, 84, 44, 22);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The two bars overlap in the middle. Both rectangles run the same way round, so cairo's
        // default winding rule clears them as one plus sign; an even-odd rule would leave its
        // centre white.
        cairo_rectangle(cr, 22, 48, 20, 8);
        cairo_rectangle(cr, 28, 42, 8, 20);
        cairo_fill(cr);
        cairo_arc(cr, 66, 46, 5, 0, 2 * pi);
        cairo_fill(cr);
        cairo_arc(cr, 76, 56, 5, 0, 2 * pi);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::AppleIcon() {
    return Icon("apple", [](cairo_t* cr) {
        // The circles overlap, and as both turn the same way the winding rule fills the overlap
        // too. The line joining them lies inside the second circle.
        cairo_arc(cr, 38, 58, 24, 0, 2 * pi);
        cairo_arc(cr, 62, 58, 24, 0, 2 * pi);
        cairo_fill(cr);
        cairo_move_to(cr, 52, 30);
        // The leaf is two curves between (52, 30) and (70, 10); the second ends where the first
        // began, so the outline is closed.
        cairo_curve_to(cr, 52, 18, 60, 10, 70, 10);
        cairo_curve_to(cr, 70, 22, 62, 30, 52, 30);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::InstagramIcon() {
    return Icon("instagram", [](cairo_t* cr) {
        cairo_set_line_width(cr, 8);
        VA::RoundedRect(cr, 16, 16, 68, 68, 20);
        cairo_stroke(cr);
        cairo_arc(cr, 50, 50, 15, 0, 2 * pi);
        cairo_stroke(cr);
        cairo_arc(cr, 70, 30, 5, 0, 2 * pi);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::YoutubeIcon() {
    return Icon("youtube", [](cairo_t* cr) {
        VA::RoundedRect(cr, 10, 24, 80, 54, 16);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The triangle's tip is at y = 51, the middle of a box that runs from 24 to 78.
        cairo_move_to(cr, 42, 38);
        cairo_line_to(cr, 64, 51);
        cairo_line_to(cr, 42, 64);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::PrivacyIcon() {
    return Icon("privacy", [](cairo_t* cr) {
        cairo_move_to(cr, 50, 10);
        cairo_line_to(cr, 84, 22);
        // The left side mirrors the right about x = 50: 84 pairs with 16 and 70 with 30. A change
        // to one curve needs the same change in the other.
        cairo_curve_to(cr, 84, 60, 70, 80, 50, 92);
        cairo_curve_to(cr, 30, 80, 16, 60, 16, 22);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 35, 50);
        cairo_line_to(cr, 46, 61);
        cairo_line_to(cr, 66, 38);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::GearIcon() {
    return Icon("gear", [](cairo_t* cr) {
        cairo_translate(cr, 50, 50);
        for (int i = 0; i < 8; ++i) {
            // Each angle is counted from the upright position, so the rotation is undone after
            // every tooth. Without the restore the turns would add up to 0, 45, 135 degrees and so
            // on.
            cairo_save(cr);
            cairo_rotate(cr, i * pi / 4);
            // A tooth reaches from 44 to 24 units from the centre, and the body's radius of 30
            // hides its inner end.
            VA::RoundedRect(cr, -8, -44, 16, 20, 4);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_arc(cr, 0, 0, 30, 0, 2 * pi);
        cairo_fill(cr);
        // The hub is cleared last, because the body drawn before it would otherwise fill it in.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 0, 0, 12, 0, 2 * pi);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::LeaveIcon() {
    return Icon("leave", [](cairo_t* cr) {
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 50, 18);
        cairo_line_to(cr, 20, 18);
        cairo_line_to(cr, 20, 82);
        cairo_line_to(cr, 50, 82);
        cairo_stroke(cr);
        cairo_move_to(cr, 40, 50);
        cairo_line_to(cr, 84, 50);
        // The move starts a new subpath, so shaft and arrowhead share one stroke without a line
        // between them.
        cairo_move_to(cr, 68, 34);
        cairo_line_to(cr, 84, 50);
        cairo_line_to(cr, 68, 66);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::MenuIcon() {
    return Icon("menu", [](cairo_t* cr) {
        cairo_set_line_width(cr, 11);
        // The bars are 24 apart and 11 thick, which leaves 13 units clear between them.
        for (double y : {26.0, 50.0, 74.0}) {
            cairo_move_to(cr, 18, y);
            cairo_line_to(cr, 82, y);
        }
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::CloseIcon() {
    return Icon("close", [](cairo_t* cr) {
        cairo_set_line_width(cr, 12);
        cairo_move_to(cr, 24, 24);
        cairo_line_to(cr, 76, 76);
        cairo_move_to(cr, 76, 24);
        cairo_line_to(cr, 24, 76);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::EditIcon() {
    return Icon("edit", [](cairo_t* cr) {
        // The pencil is drawn upright around the origin and turned 45 degrees clockwise. Its tip
        // at (0, 44) lands near (19, 81), at the lower left.
        cairo_translate(cr, 50, 50);
        cairo_rotate(cr, pi / 4);
        VA::RoundedRect(cr, -10, -40, 20, 62, 4);
        cairo_fill(cr);
        // The tip starts at 28 while the shaft ends at 22; the gap of 6 sets the two apart.
        cairo_move_to(cr, -10, 28);
        cairo_line_to(cr, 10, 28);
        cairo_line_to(cr, 0, 44);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::SaveIcon() {
    return Icon("save", [](cairo_t* cr) {
        cairo_set_line_width(cr, 13);
        cairo_move_to(cr, 20, 52);
        cairo_line_to(cr, 42, 74);
        cairo_line_to(cr, 82, 28);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::ShopIcon() {
    return Icon("shop", [](cairo_t* cr) {
        VA::RoundedRect(cr, 16, 34, 68, 56, 10);
        cairo_fill(cr);
        cairo_set_line_width(cr, 8);
        // With y pointing down, pi to 2 pi is the upper half: the handle rises from (34, 34) over
        // (50, 18) to (66, 34).
        cairo_arc(cr, 50, 34, 16, pi, 2 * pi);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 36, 48, 4, 0, 2 * pi);
        cairo_arc(cr, 64, 48, 4, 0, 2 * pi);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::HomeIcon() {
    return Icon("home", [](cairo_t* cr) {
        cairo_move_to(cr, 50, 12);
        cairo_line_to(cr, 90, 48);
        cairo_line_to(cr, 78, 48);
        cairo_line_to(cr, 78, 88);
        cairo_line_to(cr, 22, 88);
        cairo_line_to(cr, 22, 48);
        cairo_line_to(cr, 10, 48);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        VA::RoundedRect(cr, 41, 60, 18, 28, 4);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::ProfileIcon() {
    return Icon("profile", [](cairo_t* cr) {
        cairo_arc(cr, 50, 32, 19, 0, 2 * pi);
        cairo_fill(cr);
        cairo_move_to(cr, 14, 90);
        // The shoulders peak at y = 56 and the head ends at 51, so 5 units stay clear as a neck.
        // The two curves mirror each other about x = 50.
        cairo_curve_to(cr, 14, 64, 30, 56, 50, 56);
        cairo_curve_to(cr, 70, 56, 86, 64, 86, 90);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::SpeedIcon() {
    return Icon("speed", [](cairo_t* cr) {
        cairo_set_line_width(cr, 8);
        cairo_arc(cr, 50, 56, 32, 0, 2 * pi);
        cairo_stroke(cr);
        cairo_move_to(cr, 50, 56);
        cairo_line_to(cr, 66, 40);
        cairo_stroke(cr);
        // The button ends at 18 and the ring's outer edge is at 56 - 32 - 4 = 20, so a narrow gap
        // separates them.
        VA::RoundedRect(cr, 40, 8, 20, 10, 3);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::CaptureIcon() {
    return Icon("capture", [](cairo_t* cr) {
        cairo_arc(cr, 40, 30, 14, 0, 2 * pi);
        cairo_fill(cr);
        cairo_move_to(cr, 30, 46);
        cairo_line_to(cr, 50, 46);
        cairo_line_to(cr, 60, 78);
        cairo_line_to(cr, 20, 78);
        cairo_close_path(cr);
        cairo_fill(cr);
        VA::RoundedRect(cr, 14, 78, 52, 12, 4);
        cairo_fill(cr);
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 68, 18);
        cairo_line_to(cr, 88, 38);
        cairo_move_to(cr, 88, 18);
        cairo_line_to(cr, 68, 38);
        cairo_stroke(cr);
    });
}

SpritePtr MenuArt::TrophyIcon() {
    return Icon("trophy", [](cairo_t* cr) {
        cairo_move_to(cr, 26, 14);
        cairo_line_to(cr, 74, 14);
        cairo_curve_to(cr, 74, 48, 64, 60, 50, 60);
        cairo_curve_to(cr, 36, 60, 26, 48, 26, 14);
        cairo_fill(cr);
        cairo_set_line_width(cr, 7);
        cairo_arc(cr, 26, 30, 12, pi / 2, 3 * pi / 2);
        cairo_stroke(cr);
        // The right handle has to run anticlockwise, from (74, 42) through (86, 30) to (74, 18).
        // Plain cairo_arc would raise the end angle to 3 pi / 2 and bulge into the cup.
        cairo_arc_negative(cr, 74, 30, 12, pi / 2, -pi / 2);
        cairo_stroke(cr);
        // The stem starts at 58, just inside the bowl that ends at 60, so no seam shows.
        cairo_rectangle(cr, 44, 58, 12, 16);
        cairo_fill(cr);
        VA::RoundedRect(cr, 28, 74, 44, 14, 4);
        cairo_fill(cr);
    });
}

SpritePtr MenuArt::CalendarIcon() {
    return Icon("calendar", [](cairo_t* cr) {
        VA::RoundedRect(cr, 14, 20, 72, 68, 10);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 14, 36, 72, 6);
        cairo_fill(cr);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // Columns start at 26, 44 and 62 and rows at 50 and 66, so the last cell ends at
                // (73, 76), inside the page.
                cairo_rectangle(cr, 26 + c * 18, 50 + r * 16, 11, 10);
                cairo_fill(cr);
            }
        // Back to painting: the rings would otherwise be cut out of the page instead of standing
        // above its top edge at 20.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_line_width(cr, 8);
        cairo_move_to(cr, 32, 12);
        cairo_line_to(cr, 32, 26);
        cairo_move_to(cr, 68, 12);
        cairo_line_to(cr, 68, 26);
        cairo_stroke(cr);
    });
}

}  // namespace Kestrune::UI
