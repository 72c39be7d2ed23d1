/*
 * Arranges a parent's child rectangles along one main axis; the same code serves rows and columns
 * by swapping which side counts as main and which as cross. One pass gathers the children that
 * take part, the next measures them and the free space, and the last sizes and places them along a
 * running cursor. Positions are in the parent's own space with y up, so columns run downwards from
 * the top.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace Kestrune::Engine {
namespace {
// First match wins: a LayoutElement value of 0 or more, then the text's own measure, then the
// current size. Zero is a real preference, not "unset".
float Preferred(GameObject* g, RectTransform* rt, bool vertical) {
    if (auto* le = g->GetComponent<LayoutElement>()) {
        float v = vertical ? le->preferredHeight : le->preferredWidth;
        if (v >= 0) return v;
    }
    if (auto* t = g->GetComponent<Text>()) return vertical ? t->PreferredHeight() : t->PreferredWidth();
    Vec2 s = rt->Size();
    return vertical ? s.y : s.x;
}
float Flexible(GameObject* g, bool vertical) {
    auto* le = g->GetComponent<LayoutElement>();
    return le ? (vertical ? le->flexibleHeight : le->flexibleWidth) : 0;
}
}  // namespace

void LayoutGroup::LayoutNow() {
    RectTransform* self = GetGameObject().GetRectTransform();
    if (!self) return;
    struct Item {
        RectTransform* rt;
        float main, cross, flex;
    };
    std::vector<Item> items;
    for (GameObject* ch : GetGameObject().Children()) {
        if (!ch->ActiveSelf() || ch->IsDestroyed()) continue;
        RectTransform* rt = ch->GetRectTransform();
        if (!rt) continue;
        if (auto* le = ch->GetComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        items.push_back({rt, 0, 0, Flexible(ch, m_Vertical)});
    }
    Rect r = self->LocalRect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float innerMain = m_Vertical ? innerH : innerW, innerCross = m_Vertical ? innerW : innerH;
    bool controlMain = m_Vertical ? childControlHeight : childControlWidth;
    bool controlCross = m_Vertical ? childControlWidth : childControlHeight;
    bool expandMain = m_Vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = m_Vertical ? childForceExpandWidth : childForceExpandHeight;

    float total = 0, flexSum = 0;
    for (auto& it : items) {
        GameObject& g = it.rt->GetGameObject();
        Vec2 s = it.rt->Size();
        it.main = controlMain ? Preferred(&g, it.rt, m_Vertical) : (m_Vertical ? s.y : s.x);
        it.cross = controlCross ? (expandCross ? innerCross : Preferred(&g, it.rt, !m_Vertical)) : (m_Vertical ? s.x : s.y);
        // Forced expansion gives a share of 1 to children without a flexible size; shares already
        // set are kept.
        if (expandMain && controlMain && it.flex <= 0) it.flex = 1;
        total += it.main;
        flexSum += it.flex;
    }
    if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);
    float free = innerMain - total;
    if (controlMain && free > 0 && flexSum > 0) {
        // With an inner length of 300, children of 50 and 70 and spacing 10, 170 is free, and
        // equal shares make them 135 and 155. Zeroing `free` then leaves the alignment nothing to
        // shift.
        for (auto& it : items) it.main += free * it.flex / flexSum;
        free = 0;
    }
    int hAlign = HorizontalOf(childAlignment), vAlign = VerticalOf(childAlignment);
    float mainAlign = (m_Vertical ? vAlign : hAlign) * 0.5f;
    float crossAlign = (m_Vertical ? hAlign : vAlign) * 0.5f;
    // Clamped so that overflowing children start at the leading edge instead of before it.
    float cursor = std::max(0.0f, free) * mainAlign;
    float left = r.x + padding.left, top = r.y + r.height - padding.top;
    for (auto& it : items) {
        float w = m_Vertical ? it.cross : it.main, h = m_Vertical ? it.main : it.cross;
        if (controlMain || controlCross) {
            Vec2 s = it.rt->Size();
            it.rt->SetSize({(m_Vertical ? controlCross : controlMain) ? w : s.x, (m_Vertical ? controlMain : controlCross) ? h : s.y});
        }
        // Read back because an axis the group doesn't control keeps its own size.
        Vec2 s = it.rt->Size();
        float crossOffset = (innerCross - (m_Vertical ? s.x : s.y)) * crossAlign;
        float x0 = m_Vertical ? left + crossOffset : left + cursor;
        float yTop = m_Vertical ? top - cursor : top - crossOffset;
        // Position the child's pivot so its rectangle's top-left lands at (x0, yTop).
        Vec3 lp{x0 + it.rt->Pivot().x * s.x, yTop - (1 - it.rt->Pivot().y) * s.y, it.rt->LocalPosition().z};
        // With x0 = 10, a width of 40 and a pivot of 0.5, the local x is 30; z is left as it was.
        it.rt->SetLocalPosition(lp);
        cursor += (m_Vertical ? s.y : s.x) + spacing;
    }
}

}  // namespace Kestrune::Engine
