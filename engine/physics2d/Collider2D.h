#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics2d/Shape2D.h"

namespace Kestrune::Engine {

class Physics2D;

// Base of the 2D colliders. A collider takes part in queries and triggers while it is active and
// enabled; tag and layer are its object's. A pair of overlapping colliders on different objects
// where at least one is a trigger sends OnTriggerEnter2D / OnTriggerExit2D to every component of
// both objects (see Physics2D).
//
// Mark colliders that seldom move static (the board's cells): they sit in a grid kept between
// steps, built again only when one of them (or an ancestor's transform) changed, and two static
// colliders never report to each other. Every other collider's shape is built again in a step
// only when its transform's world version moved.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 Offset() const { return m_Offset; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return m_Trigger; }
    void SetTrigger(bool trigger) { m_Trigger = trigger; }
    bool IsStatic() const { return m_Static; }
    void SetStatic(bool isStatic);
    // Reads the world shape again at the next step or query (moves are noticed by themselves).
    void SyncTransform() { ShapeChanged(); }

    int Layer() const { return GetGameObject().Layer(); }
    // The shape in world units now (computed from the transform on each call).
    Shape2D ComputeWorldShape() const { return BuildShape(Affine2D::Of(GetTransform())); }
    bool OverlapPoint(Vec2 point) const { return ComputeWorldShape().OverlapsCircle(point, 0); }

protected:
    virtual Shape2D BuildShape(const Affine2D& toWorld) const = 0;
    void ShapeChanged();

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

public:
    void OnTransformChanged() final;

private:
    friend class Physics2D;

    Physics2D* m_Physics = nullptr;  // set while registered (and kept to say goodbye)
    uint32_t m_Body = 0;
    bool m_Registered = false;
    bool m_InStaticList = false;
    Vec2 m_Offset{};
    bool m_Trigger = false;
    bool m_Static = false;
};

}  // namespace Kestrune::Engine
