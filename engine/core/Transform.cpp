#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

Transform* Transform::Parent() const {
    GameObject* p = m_Owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

size_t Transform::ChildCount() const { return m_Owner.Children().size(); }

Transform* Transform::GetChild(size_t i) const {
    const auto& c = m_Owner.Children();
    return i < c.size() ? &c[i]->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = m_Owner.FindChild(path);
    return g ? &g->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool stays) {
    m_Owner.SetParent(parent ? &parent->GetGameObject() : nullptr, stays);
}

Quat Transform::Rotation() const {
    Quat q = m_LocalRotation;
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->m_LocalRotation * q;
    return q;
}

void Transform::SetRotation(Quat world) {
    Transform* p = Parent();
    m_LocalRotation = p ? p->Rotation().Inverse() * world : world;
}

Vec3 Transform::LossyScale() const {
    Vec3 s = m_LocalScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vec3::Scale(p->m_LocalScale, s);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 v = local;
    for (const Transform* t = this; t; t = t->Parent())
        v = t->LocalPosition() + t->m_LocalRotation.Rotate(Vec3::Scale(t->m_LocalScale, v));
    return v;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = Parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = m_LocalRotation.Inverse().Rotate(inParent - LocalPosition());
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, m_LocalScale.x), safe(v.y, m_LocalScale.y), safe(v.z, m_LocalScale.z)};
}

Vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? p->TransformPoint(LocalPosition()) : LocalPosition();
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// ---- RectTransform

Vec2 RectTransform::ParentSize() const {
    auto* p = dynamic_cast<RectTransform*>(Parent());
    return p ? p->Size() : Vec2{0, 0};
}

Vec2 RectTransform::Size() const {
    Vec2 ps = ParentSize();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Vec2 RectTransform::AnchorReference() const {
    auto* p = dynamic_cast<RectTransform*>(Parent());
    if (!p) return {0, 0};
    Vec2 ps = p->Size();
    Vec2 parentMin{-p->pivot.x * ps.x, -p->pivot.y * ps.y};
    Vec2 aMin{parentMin.x + anchorMin.x * ps.x, parentMin.y + anchorMin.y * ps.y};
    Vec2 aMax{parentMin.x + anchorMax.x * ps.x, parentMin.y + anchorMax.y * ps.y};
    return {Lerp(aMin.x, aMax.x, pivot.x), Lerp(aMin.y, aMax.y, pivot.y)};
}

Vec3 RectTransform::LocalPosition() const {
    Vec2 r = AnchorReference();
    return {r.x + anchoredPosition.x, r.y + anchoredPosition.y, m_LocalPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    Vec2 r = AnchorReference();
    anchoredPosition = {p.x - r.x, p.y - r.y};
    m_LocalPosition.z = p.z;
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::WorldRect() const {
    Rect l = LocalRect();
    Vec3 a = TransformPoint({l.x, l.y, 0});
    Vec3 b = TransformPoint({l.x + l.width, l.y + l.height, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void RectTransform::Place(Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

}  // namespace Kestrune::Engine
