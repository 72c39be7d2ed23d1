#pragma once
#include "engine/core/Math.h"

namespace Kestrune::Engine {

class Transform;

// A collider's shape in world units: a circle or an oriented box, with its bounding box.
// Touching counts as overlapping, so a point on an edge is inside.
struct Shape2D {
    enum class Kind { Circle, Box };

    Kind kind = Kind::Circle;
    Vec2 center{};
    float radius = 0;   // circle
    Vec2 axisX{1, 0};   // box: unit axes...
    Vec2 axisY{0, 1};
    Vec2 half{};        // ...and half extents along them
    Vec2 min{}, max{};  // bounding box

    static Shape2D Circle(Vec2 center, float radius);
    // A box from its centre and the two half-extent vectors (already rotated and scaled).
    static Shape2D Box(Vec2 center, Vec2 halfX, Vec2 halfY);

    bool BoundsOverlap(const Shape2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Overlaps(const Shape2D& o) const;
    bool OverlapsCircle(Vec2 c, float r) const;
};

// The 2D part of a transform's local-to-world mapping: world = origin + x * local.x + y * local.y.
struct Affine2D {
    Vec2 origin{}, x{1, 0}, y{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
    static Affine2D Of(const Transform& transform);
};

}  // namespace Kestrune::Engine
