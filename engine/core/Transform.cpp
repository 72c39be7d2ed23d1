/*
 * Works out world placement by walking up the parent chain, and lays out rectangles from their
 * parent's size, anchors and pivot. Setters compare, store and call Invalidate, which marks the
 * subtree stale; the next read through Fresh runs Refresh, which brings the parent up to date
 * first, then the layout, then the world position. World position, rectangle size and anchor
 * reference are cached this way, while Rotation, LossyScale and TransformPoint walk the chain on
 * each call.
 */
#include "engine/core/Transform.h"

#include <cstring>

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {
namespace {

// Setting what is already there changes nothing (a layout that places its children each frame
// keeps them fresh). Compared bit for bit, so even the sign of a zero is kept.
template <typename T>
bool Same(const T& a, const T& b) {
    // T must have no padding, as those bytes would be compared too. An unchanged NaN counts as the
    // same here, which == would deny.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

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

void Transform::SetLocalPosition(Vec3 p) {
    if (Same(m_LocalPosition, p)) return;
    m_LocalPosition = p;
    Invalidate();
}

void Transform::SetLocalRotation(Quat q) {
    if (Same(m_LocalRotation, q)) return;
    m_LocalRotation = q;
    Invalidate();
}

void Transform::SetLocalScale(Vec3 s) {
    if (Same(m_LocalScale, s)) return;
    m_LocalScale = s;
    Invalidate();
}

void Transform::Invalidate() {
    // Everything below a stale transform is stale already (a transform is only made fresh
    // after its parent), so the walk can stop here.
    if (m_Stale) return;
    // Set before the handlers run, so a setter called from one of them stops at the check above
    // instead of notifying again.
    m_Stale = true;
    if (m_Notify) m_Owner.SendTransformChanged();
    for (GameObject* child : m_Owner.Children()) child->GetTransform().Invalidate();
}

void Transform::Refresh() const {
    const Transform* parent = Parent();
    if (parent) parent->Fresh();
    RefreshLayout();
    // RectTransform::LocalPosition calls Fresh itself, so with the flag still set the next line
    // would recurse without end.
    m_Stale = false;  // LocalPosition() may be read from here on
    m_Position = parent ? parent->TransformPoint(LocalPosition()) : LocalPosition();
    ++m_Version;
}

Quat Transform::Rotation() const {
    Quat q = m_LocalRotation;
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->m_LocalRotation * q;
    return q;
}

void Transform::SetRotation(Quat world) {
    Transform* p = Parent();
    // Rotation() puts the parent's world rotation in front of the local one; its inverse takes
    // that part off again.
    SetLocalRotation(p ? p->Rotation().Inverse() * world : world);
}

Vec3 Transform::LossyScale() const {
    // Scales are multiplied per axis and rotations are left out, so below a rotated parent with
    // uneven scale the result is an approximation.
    Vec3 s = m_LocalScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vec3::Scale(p->m_LocalScale, s);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 v = local;
    // Each level scales, then rotates, then moves: with scale 2, no rotation and position 5, x =
    // 10 becomes 25 in the parent's space.
    for (const Transform* t = this; t; t = t->Parent())
        v = t->LocalPosition() + t->m_LocalRotation.Rotate(Vec3::Scale(t->m_LocalScale, v));
    return v;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = Parent();
    // The recursion undoes the root first and this level last, each in reverse order: move,
    // rotation, scale.
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = m_LocalRotation.Inverse().Rotate(inParent - LocalPosition());
    // An axis with zero scale has no inverse; it gives 0 instead of an infinity or NaN.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, m_LocalScale.x), safe(v.y, m_LocalScale.y), safe(v.z, m_LocalScale.z)};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// ---- RectTransform

void RectTransform::Assign(Vec2& field, Vec2 v) {
    if (Same(field, v)) return;
    field = v;
    Invalidate();
}

const RectTransform* RectTransform::ParentRect() const {
    GameObject* p = m_Owner.Parent();
    return p ? p->GetRectTransform() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect();
    return p ? p->Size() : Vec2{0, 0};
}

Vec2 RectTransform::AnchorReference(const RectTransform* p, Vec2 ps) const {
    if (!p) return {0, 0};
    // Example on one axis: a parent 200 wide with pivot 0.5 starts at -100. Anchors 0 and 1 then
    // lie at -100 and 100, and this element's pivot of 0.25 picks -50 between them.
    Vec2 parentMin{-p->m_Pivot.x * ps.x, -p->m_Pivot.y * ps.y};
    Vec2 aMin{parentMin.x + m_AnchorMin.x * ps.x, parentMin.y + m_AnchorMin.y * ps.y};
    Vec2 aMax{parentMin.x + m_AnchorMax.x * ps.x, parentMin.y + m_AnchorMax.y * ps.y};
    return {Lerp(aMin.x, aMax.x, m_Pivot.x), Lerp(aMin.y, aMax.y, m_Pivot.y)};
}

void RectTransform::RefreshLayout() const {
    const RectTransform* p = ParentRect();
    // Refresh has just made the parent fresh, so its m_Size can be read directly. Without a parent
    // rectangle the size is sizeDelta alone.
    const Vec2 ps = p ? p->m_Size : Vec2{0, 0};
    m_Size = {ps.x * (m_AnchorMax.x - m_AnchorMin.x) + m_SizeDelta.x, ps.y * (m_AnchorMax.y - m_AnchorMin.y) + m_SizeDelta.y};
    m_Reference = AnchorReference(p, ps);
}

Vec3 RectTransform::LocalPosition() const {
    Fresh();
    return {m_Reference.x + m_AnchoredPosition.x, m_Reference.y + m_AnchoredPosition.y, m_LocalPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    // Only the parent needs to be fresh for the reference point.
    const RectTransform* parent = ParentRect();
    const Vec2 r = AnchorReference(parent, parent ? parent->Size() : Vec2{0, 0});
    // For a rectangle, z is the part of m_LocalPosition in use; x and y are kept as an offset from
    // the anchor reference.
    if (!Same(m_LocalPosition.z, p.z)) {
        m_LocalPosition.z = p.z;
        Invalidate();
    }
    SetAnchoredPosition({p.x - r.x, p.y - r.y});
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    // Solves the size formula for sizeDelta: a width of 180 in a parent 200 wide with anchors 0
    // and 1 needs -20.
    SetSizeDelta({size.x - ps.x * (m_AnchorMax.x - m_AnchorMin.x), size.y - ps.y * (m_AnchorMax.y - m_AnchorMin.y)});
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    return {-m_Pivot.x * s.x, -m_Pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::WorldRect() const {
    Rect l = LocalRect();
    Vec3 a = TransformPoint({l.x, l.y, 0});
    Vec3 b = TransformPoint({l.x + l.width, l.y + l.height, 0});
    // A negative scale swaps the corners, so the minimum and the absolute difference keep width
    // and height from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void RectTransform::Place(Vec2 position, Vec2 size) {
    SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SetPivot({0.5f, 0.5f});
    SetAnchoredPosition(position);
    SetSizeDelta(size);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetPivot({0.5f, 0.5f});
    SetSizeDelta({-(left + right), -(bottom + top)});
    // With insets left 10 and right 30 in a parent 200 wide, the width is 160 and the centre sits
    // at -10, so the edges are at -90 and 70.
    SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

}  // namespace Kestrune::Engine
