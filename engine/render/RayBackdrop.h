#pragma once
#include <cairo.h>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

// The casual-game screen backdrop: a vertical gradient, a soft radial glow and faint rays fanning
// out from the glow's centre. Positions are fractions of the picture's width and height.
struct RayBackdrop {
    // A colour stop given in doubles, as cairo takes it.
    struct Tint {
        double r, g, b, a;
    };

    Color top, bottom;
    double centreY;     // of the glow and the rays, in heights
    double glowRadius;  // in widths
    Tint glow;          // at the centre, fading to transparent at the radius
    int rays;
    double rayHalfWidth;  // at the far end, in heights
    double rayAlpha;      // the rays are white

    void Paint(cairo_t* cr, double w, double h) const;
};

}  // namespace Kestrune::Engine
