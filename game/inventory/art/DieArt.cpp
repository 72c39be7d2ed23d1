/*
 * Draws a six-sided die with cairo from a rotation and a style, and converts between face numbers
 * and rotations. A fixed table holds a frame for each face, and painting rotates these frames,
 * sorts them by whether they turn towards the viewer, and projects them by dropping z. Paint works
 * back to front: shadow, body silhouette, far pips of a glass die, then each visible face with its
 * pips. Nothing is kept between calls except the constant tables, but the cairo context carries
 * path and state from step to step, so each fill, save and restore matters.
 */
#include "game/inventory/art/DieArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"

namespace Kestrune::Inventory {

using namespace Engine;
using std::numbers::pi;
namespace {
// In each row of the table u x v equals -n, and rotation keeps it so. Projected faces that turn
// towards the viewer therefore all wind the same way, while a face turned away comes out mirrored.
// A changed row must keep this.
struct FaceFrame {
    Vec3 n, u, v;  // outward normal and the face's right/up axes seen from outside
};
// Face 1 is seen from -z with x right and y up; the others are that frame turned onto them.
const std::array<FaceFrame, 6> Frames = {{
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // 1
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // 2
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // 3
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // 4
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // 5
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // 6
}};
// Indexed by face - 1 like Frames, with angles in degrees. Each entry must bring its face's n to
// -z and its v to +y, or the face would show tilted.
const Quat Showing[6] = {
    Quat::Identity(),
    Quat::AxisAngle({1, 0, 0}, -90),  // +y turned to -z
    Quat::AxisAngle({0, 1, 0}, 90),   // +x turned to -z
    Quat::AxisAngle({0, 1, 0}, -90),  // -x turned to -z
    Quat::AxisAngle({1, 0, 0}, 90),   // -y turned to -z
    Quat::AxisAngle({0, 1, 0}, 180),
};

// Fills `out` with pip centres in face space, clearing it first so one vector can be reused.
// Centres lie at 0 or 0.52 from the middle, so a pip of radius 0.19 ends at 0.71, inside the
// painted face's edge at 0.93. Any value outside 1 to 5 gives the six.
void Pips(int face, std::vector<Vec2>& out) {
    const float d = 0.52f;
    out.clear();
    auto add = [&](float x, float y) { out.push_back({x * d, y * d}); };
    switch (face) {
        case 1: add(0, 0); break;
        case 2: add(-1, 1); add(1, -1); break;
        case 3: add(-1, 1); add(0, 0); add(1, -1); break;
        case 4: add(-1, 1); add(1, 1); add(-1, -1); add(1, -1); break;
        case 5: add(-1, 1); add(1, 1); add(0, 0); add(-1, -1); add(1, -1); break;
        default: add(-1, 1); add(-1, 0); add(-1, -1); add(1, 1); add(1, 0); add(1, -1); break;
    }
}

// Die units to cairo's space: centred at (cx, cy), `side` units along an edge, y down.
struct Projection {
    double cx, cy, side;
    Vec2 operator()(Vec3 p) const { return Vec2{float(cx + p.x * side), float(cy - p.y * side)}; }
};

// Only appends a closed quad to the current path; it neither clears nor paints, so several faces
// can be collected and filled together.
void FacePath(cairo_t* cr, const Projection& project, const FaceFrame& f) {
    Vec3 c = f.n * 0.5f;
    Vec2 p0 = project(c - f.u * 0.5f - f.v * 0.5f), p1 = project(c + f.u * 0.5f - f.v * 0.5f);
    Vec2 p2 = project(c + f.u * 0.5f + f.v * 0.5f), p3 = project(c - f.u * 0.5f + f.v * 0.5f);
    cairo_move_to(cr, p0.x, p0.y);
    cairo_line_to(cr, p1.x, p1.y);
    cairo_line_to(cr, p2.x, p2.y);
    cairo_line_to(cr, p3.x, p3.y);
    cairo_close_path(cr);
}

// Saves the state and enters the face's own space: [-1, 1] on both axes, y up as seen from outside.
void EnterFace(cairo_t* cr, const Projection& project, const FaceFrame& f) {
    Vec3 c = f.n * 0.5f;
    // pu and pv are half edges on screen and become the matrix columns. With side 100 centred at
    // (200, 200) and no rotation, face 1 gives pu = (50, 0) and pv = (0, -50), so (1, 1) lands on
    // (250, 150). An edge-on face would make the matrix singular, which cairo treats as an error,
    // so callers filter those out first. Each call needs a matching cairo_restore.
    Vec2 o = project(c), pu = project(c + f.u * 0.5f) - o, pv = project(c + f.v * 0.5f) - o;
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, pu.x, pu.y, pv.x, pv.y, o.x, o.y);
    cairo_transform(cr, &m);
}

// An arc from a0 to a1 around each pip, each its own sub-path.
void PipArcs(cairo_t* cr, const std::vector<Vec2>& pips, double r, double a0, double a1) {
    for (Vec2 p : pips) {
        // Without this, cairo_arc would draw a line from the end of the previous pip to the start
        // of this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, r, a0, a1);
    }
}
}  // namespace

Vec3 DieArt::FaceNormal(int face) { return Frames[std::clamp(face, 1, 6) - 1].n; }

int DieArt::FaceShowing(const Quat& q) {
    int best = 1;
    // Starts below -1, the lowest value a unit normal can give, so face 1 always replaces it. The
    // strict comparison leaves a tie with the lower face number.
    float bestDot = -2;
    for (int f = 1; f <= 6; ++f) {
        float d = -q.Rotate(FaceNormal(f)).z;
        if (d > bestDot) {
            bestDot = d;
            best = f;
        }
    }
    return best;
}

Quat DieArt::RotationShowing(int face) { return Showing[std::clamp(face, 1, 6) - 1]; }

// Collects the faces turned to the viewer into one path and fills it once. The path must be empty
// on entry, as anything left in it would be filled too. The outline has sharp corners, without the
// rounding stroke that Paint adds.
void DieArt::PaintGhost(cairo_t* cr, double cx, double cy, double side, const Quat& q, Color color) {
    for (int i = 0; i < 6; ++i) {
        FaceFrame f{q.Rotate(Frames[i].n), q.Rotate(Frames[i].u), q.Rotate(Frames[i].v)};
        if (-f.n.z <= 0.002f) continue;
        FacePath(cr, Projection{cx, cy, side}, f);
    }
    // One fill of the union: the faces' shared edges are not blended twice.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    VectorArt::SetColor(cr, color);
    cairo_fill(cr);
}

void DieArt::Paint(cairo_t* cr, double cx, double cy, double side, const Quat& q, const DieStyle& style, double alpha,
                   bool shadow, bool detailed) {
    // A translucent die is drawn opaque into a group and faded as a whole at the end; fading each
    // layer separately would let the body show through the faces.
    if (alpha < 1) cairo_push_group(cr);
    double S = side;
    const Projection project{cx, cy, S};
    if (shadow) {
        cairo_save(cr);
        // For side 100 the ellipse is centred 62 below the die's middle, 62 wide and about 16 high
        // to each side. The body painted later covers its upper part.
        cairo_translate(cr, cx, cy + S * 0.62);
        cairo_scale(cr, 1, 0.26);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, S * 0.62);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.38);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, S * 0.62, 0, 2 * pi);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // Light from the upper left, in front.
    Vec3 light{-0.35f, 0.55f, -0.76f};
    const bool glass = style.finish == DieStyle::Finish::Glass, metal = style.finish == DieStyle::Finish::Metal;
    Color edge{style.body.r * 0.78f, style.body.g * 0.78f, style.body.b * 0.8f, glass ? 0.55f : style.body.a};
    struct Visible {
        int face;
        FaceFrame f;
        float facing;
    };
    // Facing is 1 for a face seen straight on and negative for one turned away. Faces between
    // -0.12 and 0.002 land in neither list, being too close to edge-on. No depth sorting is
    // needed, because the visible faces of a cube don't overlap on screen.
    std::vector<Visible> faces, hidden;
    for (int i = 0; i < 6; ++i) {
        FaceFrame f{q.Rotate(Frames[i].n), q.Rotate(Frames[i].u), q.Rotate(Frames[i].v)};
        float facing = -f.n.z;
        if (facing > 0.002f) faces.push_back({i + 1, f, facing});
        else if (facing < -0.12f) hidden.push_back({i + 1, f, facing});
    }
    // The body: the silhouette, stroked with round joins so the outer corners are rounded.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Half of the stroke falls outside the silhouette, so the body reaches 0.07 of a side beyond
    // the cube on each edge.
    cairo_set_line_width(cr, S * 0.14);
    for (auto& v : faces) FacePath(cr, project, v.f);
    VectorArt::SetColor(cr, edge);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);

    std::vector<Vec2> pips;
    // Through glass the pips of the far faces show, faint and mirrored.
    if (glass && style.showPips && detailed)
        for (auto& v : hidden) {
            EnterFace(cr, project, v.f);
            Pips(v.face, pips);
            PipArcs(cr, pips, 0.17, 0, 2 * pi);
            // Fades the far pips in as their face turns squarely away: alpha is about 0.1 at a
            // facing of -0.12 and reaches 0.4 from -0.5 on.
            VectorArt::SetColor(cr, style.pips.WithAlpha(0.4f * std::min(1.0f, -v.facing * 2)));
            cairo_fill(cr);
            cairo_restore(cr);
        }
    for (auto& v : faces) {
        float lit = std::max(0.0f, Vec3::Dot(v.f.n, light) / light.Length());
        // Shade runs from 0.62 for a face turned from the light to 1 for one facing it; an
        // unrotated face 1 gets about 0.91.
        float shade = 0.62f + 0.38f * lit;
        EnterFace(cr, project, v.f);
        // The inset of 0.07 leaves a strip of the darker body colour visible between neighbouring
        // faces.
        VectorArt::RoundedRect(cr, -0.93, -0.93, 1.86, 1.86, 0.42);
        const float faceAlpha = glass ? 0.58f + 0.2f * shade : 1.0f;
        const float hi = metal ? 1.3f : 1.04f, lo = metal ? 0.62f : 0.9f;
        Color top{std::min(1.0f, style.body.r * shade * hi), std::min(1.0f, style.body.g * shade * hi),
                  std::min(1.0f, style.body.b * shade * hi), faceAlpha};
        Color bottom{style.body.r * shade * lo, style.body.g * shade * lo, style.body.b * shade * (lo + 0.02f), faceAlpha};
        if (detailed && metal) {
            // Polished metal: dark and bright bands across the face, as a mirror of the room.
            cairo_pattern_t* g = cairo_pattern_create_linear(-1, 1, 1, -1);
            cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(g, 0.38, bottom.r, bottom.g, bottom.b);
            cairo_pattern_add_color_stop_rgb(g, 0.55, std::min(1.0f, top.r * 1.15f), std::min(1.0f, top.g * 1.15f),
                                             std::min(1.0f, top.b * 1.15f));
            cairo_pattern_add_color_stop_rgb(g, 1, bottom.r * 0.9, bottom.g * 0.9, bottom.b * 0.9);
            cairo_set_source(cr, g);
            // Keeps the path so that the rim stroke below can follow the same rounded outline.
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            cairo_set_line_width(cr, 0.07);
            cairo_set_source_rgba(cr, 1, 1, 0.92, 0.55 * shade);
            cairo_stroke(cr);
        } else if (detailed && glass) {
            cairo_pattern_t* g = cairo_pattern_create_linear(-1, 1, 1, -1);
            cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, faceAlpha * 0.8);
            cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, faceAlpha);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            // Bright polished edges and a streak of reflected light.
            cairo_set_line_width(cr, 0.06);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.75 * shade);
            cairo_stroke(cr);
            cairo_move_to(cr, -0.7, 0.35);
            cairo_line_to(cr, -0.35, 0.7);
            cairo_line_to(cr, -0.15, 0.7);
            cairo_line_to(cr, -0.7, 0.15);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.45 * shade);
            cairo_fill(cr);
        } else if (detailed) {
            cairo_pattern_t* g = cairo_pattern_create_linear(-1, 1, 1, -1);
            cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
            cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        } else {
            VectorArt::SetColor(cr, Color::Lerp(top, bottom, 0.5f));
            cairo_fill(cr);
        }
        // At a facing of 0.12 the face is about 83 degrees from straight on, and its pips would
        // shrink to slivers.
        if (style.showPips && v.facing > 0.12f) {
            Pips(v.face, pips);
            PipArcs(cr, pips, 0.19, 0, 2 * pi);
            Color pc{style.pips.r * (0.75f + 0.25f * shade), style.pips.g * (0.75f + 0.25f * shade),
                     style.pips.b * (0.75f + 0.25f * shade), 1};
            VectorArt::SetColor(cr, pc);
            cairo_fill(cr);
            if (!detailed) {
                // Leaving early must still undo EnterFace, or the next face would be drawn inside
                // this one's space.
                cairo_restore(cr);
                continue;
            }
            // A sliver of light on the lower edge of each pip reads as a hollow.
            PipArcs(cr, pips, 0.19, pi * 1.15, pi * 1.85);
            cairo_set_line_width(cr, 0.05);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.28 * shade);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    if (alpha < 1) {
        // Popping also brings back the cairo state saved by the push, so it must come after every
        // restore above.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

}  // namespace Kestrune::Inventory
