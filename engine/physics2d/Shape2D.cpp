/*
 * Builds circles and oriented boxes with their bounding boxes, tests them for overlap, and
 * flattens a transform chain into a 2D mapping. The tests read the unit axes, half extents and
 * bounds that the factories fill in, so a shape set up by hand must keep them consistent.
 */
#include "engine/physics2d/Shape2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Kestrune::Engine {
namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

bool CircleCircle(Vec2 a, float ra, Vec2 b, float rb) {
    float r = ra + rb;
    return (a - b).SqrLength() <= r * r;
}

// Clamping the centre in the box's own axes gives the nearest box point. With half.x 2, lx 5 and
// ly within half.y, ex is 3 and ey 0, so radius 3 just touches.
bool BoxCircle(const Shape2D& box, Vec2 c, float r) {
    Vec2 d = c - box.center;
    float lx = Dot(d, box.axisX), ly = Dot(d, box.axisY);
    float ex = lx - std::clamp(lx, -box.half.x, box.half.x);
    float ey = ly - std::clamp(ly, -box.half.y, box.half.y);
    return ex * ex + ey * ey <= r * r;
}

// Separating axes: the two boxes' own axes are enough in 2D.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
    Vec2 d = b.center - a.center;
    const Vec2 axes[] = {a.axisX, a.axisY, b.axisX, b.axisY};
    for (Vec2 n : axes) {
        float ra = a.half.x * std::abs(Dot(a.axisX, n)) + a.half.y * std::abs(Dot(a.axisY, n));
        float rb = b.half.x * std::abs(Dot(b.axisX, n)) + b.half.y * std::abs(Dot(b.axisY, n));
        if (std::abs(Dot(d, n)) > ra + rb) return false;
    }
    return true;
}

}  // namespace

Shape2D Shape2D::Circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::abs(radius);
    s.min = {center.x - s.radius, center.y - s.radius};
    s.max = {center.x + s.radius, center.y + s.radius};
    return s;
}

Shape2D Shape2D::Box(Vec2 center, Vec2 hx, Vec2 hy) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    float lx = hx.Length(), ly = hy.Length();
    s.axisX = lx > 0 ? hx / lx : Vec2{1, 0};
    s.axisY = ly > 0 ? hy / ly : Vec2{-s.axisX.y, s.axisX.x};
    s.half = {lx, ly};
    // The corners are center ± hx ± hy, so summed absolute parts reach the farthest: (3, 4) and
    // (-4, 3) give (7, 7).
    Vec2 ext{std::abs(hx.x) + std::abs(hy.x), std::abs(hx.y) + std::abs(hy.y)};
    s.min = center - ext;
    s.max = center + ext;
    return s;
}

bool Shape2D::OverlapsCircle(Vec2 c, float r) const {
    return kind == Kind::Circle ? CircleCircle(center, radius, c, r) : BoxCircle(*this, c, r);
}

bool Shape2D::Overlaps(const Shape2D& o) const {
    if (!BoundsOverlap(o)) return false;
    if (o.kind == Kind::Circle) return OverlapsCircle(o.center, o.radius);
    if (kind == Kind::Circle) return BoxCircle(o, center, radius);
    return BoxBox(*this, o);
}

Affine2D Affine2D::Of(const Transform& transform) {
    // One walk up the hierarchy, carrying the origin and the two basis vectors.
    Vec3 o{}, ex{1, 0, 0}, ey{0, 1, 0};
    for (const Transform* t = &transform; t; t = t->Parent()) {
        Quat q = t->LocalRotation();
        Vec3 s = t->LocalScale();
        // Scale, rotate, then move, child before parent: a child at x 1 under an unrotated parent
        // at x 3 with scale 2 lands at 5. The basis vectors are directions, so they skip the move.
        o = t->LocalPosition() + q.Rotate(Vec3::Scale(s, o));
        ex = q.Rotate(Vec3::Scale(s, ex));
        ey = q.Rotate(Vec3::Scale(s, ey));
    }
    return {o.xy(), ex.xy(), ey.xy()};
}

}  // namespace Kestrune::Engine
