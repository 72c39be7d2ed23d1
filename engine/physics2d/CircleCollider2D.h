#pragma once
#include "engine/physics2d/Collider2D.h"

namespace Kestrune::Engine {

// A circle around the object's position plus the offset. The radius grows with the larger of
// the object's world scales in x and y.
class CircleCollider2D final : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : m_Radius(radius) {}
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

protected:
    Shape2D BuildShape(const Affine2D& toWorld) const override;

private:
    float m_Radius;
};

}  // namespace Kestrune::Engine
