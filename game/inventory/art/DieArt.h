#pragma once
#include <cairo.h>

#include "engine/core/Math.h"

namespace Kestrune::Inventory {

struct DieStyle {
    // Solid: painted resin. Metal: polished, with a bright band and engraved pips. Glass: a
    // see-through body whose far edges and pips show through.
    enum class Finish { Solid, Metal, Glass };
    Engine::Color body = Engine::Color::Rgb(0xfbfbfd);
    Engine::Color pips = Engine::Color::Rgb(0x1d2233);
    bool showPips = true;  // false: the blank body of a die waiting to be rolled
    Finish finish = Finish::Solid;

    bool operator==(const DieStyle&) const = default;
};

// The one painter of dice: a die seen by the 2D camera: an orthographic cube turned by a rotation, with rounded
// edges, shaded faces and pips. Die space: x right, y up, z away from the viewer; the viewer
// looks along +z, so the face whose outward normal points to -z is the one shown.
//
// Face normals in die space: 1 = -z (towards the viewer at no rotation), 6 = +z, 2 = +y,
// 5 = -y, 3 = +x, 4 = -x (opposite faces add up to 7).
class DieArt {
public:
    static Engine::Vec3 FaceNormal(int face);
    // The face (1..6) that a die with this rotation shows to the viewer.
    static int FaceShowing(const Engine::Quat& rotation);
    // A rotation that shows `face` (1..6) upright to the viewer.
    static Engine::Quat RotationShowing(int face);

    // Paints the die centred at (cx, cy) in cairo's space (y down), `side` units along an edge,
    // with a soft contact shadow below it.
    // `detailed` adds face gradients and pip highlights (skip them while the die moves fast).
    static void Paint(cairo_t* cr, double cx, double cy, double side, const Engine::Quat& rotation, const DieStyle& style,
                      double alpha = 1, bool shadow = true, bool detailed = true);
    // Only the outline of the die, filled with a colour: the motion trail of a roll.
    static void PaintGhost(cairo_t* cr, double cx, double cy, double side, const Engine::Quat& rotation, Engine::Color color);
};

}  // namespace Kestrune::Inventory
