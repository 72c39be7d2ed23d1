#include "engine/physics2d/Collider2D.h"

#include "engine/core/Runtime.h"
#include "engine/physics2d/Physics2D.h"

namespace Kestrune::Engine {

Collider2D::~Collider2D() {
    // Normally OnDestroy already said goodbye; this covers a collider freed without it.
    if (m_Physics) m_Physics->Forget(*this, false);
}

void Collider2D::SetOffset(Vec2 offset) {
    m_Offset = offset;
    ShapeChanged();
}

void Collider2D::SetStatic(bool isStatic) {
    if (m_Static == isStatic) return;
    m_Static = isStatic;
    if (m_Registered) {
        m_Physics->Unregister(*this);
        m_Physics->Register(*this);
    }
}

void Collider2D::ShapeChanged() {
    if (m_Registered) m_Physics->ShapeChanged(*this);
}

void Collider2D::OnEnable() {
    if (!m_Physics) m_Physics = &Runtime::Current().Service<Physics2D>();
    GetTransform().NotifyChanges();
    m_Physics->Register(*this);
}

void Collider2D::OnTransformChanged() {
    // Moving colliders compare world versions each step; a static one has to say it moved.
    if (m_Static) ShapeChanged();
}

void Collider2D::OnDisable() {
    // The exits are sent by the next physics step, while this collider still exists.
    if (m_Physics) m_Physics->Unregister(*this);
}

void Collider2D::OnDestroy() {
    // Freed at the end of this flush: whoever still overlaps it hears the exit now.
    if (m_Physics) m_Physics->Forget(*this, true);
}

}  // namespace Kestrune::Engine
