/*
 * Builds the world box from half the size along each transform axis; a resize goes through
 * ShapeChanged.
 */
#include "engine/physics2d/BoxCollider2D.h"

namespace Kestrune::Engine {

void BoxCollider2D::SetSize(Vec2 size) {
    m_Size = size;
    ShapeChanged();
}

Shape2D BoxCollider2D::BuildShape(const Affine2D& w) const {
    return Shape2D::Box(w.Apply(Offset()), w.x * (m_Size.x / 2), w.y * (m_Size.y / 2));
}

}  // namespace Kestrune::Engine
