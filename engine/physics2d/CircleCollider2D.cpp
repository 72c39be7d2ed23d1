/*
 * Scales the radius by the longer transform axis: axis lengths 2 and 3 turn radius 0.5 into 1.5.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>

namespace Kestrune::Engine {

void CircleCollider2D::SetRadius(float radius) {
    m_Radius = radius;
    ShapeChanged();
}

Shape2D CircleCollider2D::BuildShape(const Affine2D& w) const {
    float scale = std::max(w.x.Length(), w.y.Length());
    return Shape2D::Circle(w.Apply(Offset()), m_Radius * scale);
}

}  // namespace Kestrune::Engine
