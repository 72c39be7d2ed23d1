#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace Kestrune::Engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent. The hierarchy itself is
// kept by GameObject; Transform answers the spatial questions about it.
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
    virtual void SetLocalPosition(Vec3 p) { m_LocalPosition = p; }
    Quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quat q) { m_LocalRotation = q; }
    Vec3 LocalEulerAngles() const { return m_LocalRotation.ToEuler(); }
    void SetLocalEulerAngles(Vec3 deg) { m_LocalRotation = Quat::Euler(deg); }
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s) { m_LocalScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

protected:
    GameObject& m_Owner;
    Vec3 m_LocalPosition{};
    Quat m_LocalRotation{};
    Vec3 m_LocalScale{1, 1, 1};
};

// The transform of a user-interface element: a rectangle placed by anchors in its parent's rectangle.
// Anchors and pivot are fractions (0..1); the anchored position is the pivot's offset from the
// anchor reference point; size = parent size * (anchorMax - anchorMin) + sizeDelta.
class RectTransform : public Transform {
public:
    using Transform::Transform;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    Vec2 Size() const;
    void SetSize(Vec2 size);  // keeps the anchors, changes sizeDelta
    // The rectangle in this element's own space (pivot at the origin).
    Rect LocalRect() const;
    // The rectangle in world (canvas) units, assuming no rotation on the way up.
    Rect WorldRect() const;

    // Convenience: centre anchors and pivot, a fixed size and a position from the parent centre.
    void Place(Vec2 position, Vec2 size);
    // Stretch over the whole parent rectangle with insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

private:
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;  // in parent space, relative to the parent's pivot
};

}  // namespace Kestrune::Engine
