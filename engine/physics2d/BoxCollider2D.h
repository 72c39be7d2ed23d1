#pragma once
#include "engine/physics2d/Collider2D.h"

namespace Kestrune::Engine {

// A rectangle of `size` centred on the object's position plus the offset; it turns and scales
// with the object.
class BoxCollider2D final : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : m_Size(size) {}
    Vec2 Size() const { return m_Size; }
    void SetSize(Vec2 size);

protected:
    Shape2D BuildShape(const Affine2D& toWorld) const override;

private:
    Vec2 m_Size;
};

}  // namespace Kestrune::Engine
