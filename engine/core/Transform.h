#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. The hierarchy itself is
// kept by GameObject; Transform answers the spatial questions about it.
//
// What a transform derives from its ancestors (its world position, a rectangle's size and
// anchor point) is cached. Any change to a transform marks it and everything below it stale (the
// walk stops at a part already stale, as everything below a stale transform is stale too);
// reading a stale transform works it out again, with the same arithmetic as a fresh walk up, so
// a frame that moves nothing walks nothing. Each recompute raises WorldVersion(), which lets a
// reader that keeps something derived (a collider's shape) tell whether to build it again.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_Owner; }
    Transform* Parent() const;
    size_t ChildCount() const;
    Transform* GetChild(size_t i) const;
    // Direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    virtual Vec3 LocalPosition() const { return m_LocalPosition; }
    virtual void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalEulerAngles() const { return m_LocalRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const {
        Fresh();
        return m_Position;
    }
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Raised each time the cached world values are worked out again; the same number means
    // neither this transform nor an ancestor changed in between.
    uint32_t WorldVersion() const {
        Fresh();
        return m_Version;
    }
    // Asks for Component::OnTransformChanged on this object's components when the world values
    // may have changed (for those that keep something derived from them). It is told as the
    // transform goes from fresh to stale: read WorldVersion() when taking what is kept.
    void NotifyChanges() { m_Notify = true; }

protected:
    // Marks this transform and its subtree stale.
    void Invalidate();
    void Fresh() const {
        if (m_Stale) Refresh();
    }
    // What a subclass derives from its parent, which is fresh when this runs.
    virtual void RefreshLayout() const {}

    GameObject& m_Owner;
    Vec3 m_LocalPosition{};
    Quat m_LocalRotation{};
    Vec3 m_LocalScale{1, 1, 1};

private:
    friend class GameObject;  // a new parent makes the subtree stale
    void Refresh() const;

    mutable Vec3 m_Position{};
    mutable uint32_t m_Version = 0;
    mutable bool m_Stale = true;
    bool m_Notify = false;
};

// The transform of a user-interface element: a rectangle placed by anchors in its parent's rectangle.
// Anchors and pivot are fractions (0..1); the anchored position is the pivot's offset from the
// anchor reference point; size = parent size * (anchorMax - anchorMin) + sizeDelta.
class RectTransform : public Transform {
public:
    using Transform::Transform;

    Vec2 AnchorMin() const { return m_AnchorMin; }
    void SetAnchorMin(Vec2 v) { Assign(m_AnchorMin, v); }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchorMax(Vec2 v) { Assign(m_AnchorMax, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    Vec2 Pivot() const { return m_Pivot; }
    void SetPivot(Vec2 v) { Assign(m_Pivot, v); }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { Assign(m_AnchoredPosition, v); }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vec2 v) { Assign(m_SizeDelta, v); }

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    Vec2 Size() const {
        Fresh();
        return m_Size;
    }
    void SetSize(Vec2 size);  // keeps the anchors, changes sizeDelta
    // The rectangle in this element's own space (pivot at the origin).
    Rect LocalRect() const;
    // The rectangle in world (canvas) units, assuming no rotation on the way up.
    Rect WorldRect() const;

    // Convenience: centre anchors and pivot, a fixed size and a position from the parent centre.
    void Place(Vec2 position, Vec2 size);
    // Stretch over the whole parent rectangle with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

protected:
    void RefreshLayout() const override;

private:
    void Assign(Vec2& field, Vec2 v);
    const RectTransform* ParentRect() const;
    Vec2 ParentSize() const;
    // The anchor reference point in the parent's space, relative to the parent's pivot.
    Vec2 AnchorReference(const RectTransform* parent, Vec2 parentSize) const;

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{};
    Vec2 m_SizeDelta{100, 100};
    // Derived from the parent's rectangle, fresh with the world mapping.
    mutable Vec2 m_Size{100, 100};
    mutable Vec2 m_Reference{};
};

}  // namespace Kestrune::Engine
