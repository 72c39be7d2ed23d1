/*
 * Routes each frame's pointer events to UI handlers during the Input phase. A hit test picks the
 * topmost raycast target, ResolveHandler climbs from it to the component that takes the events,
 * and a press record per pointer id ties later moves and the release to the handler that was
 * pressed. A release becomes a click only if the pointer stayed within tapSlop and a second hit
 * test still resolves to that handler. Tappables runs the same hit test and resolution over one
 * collected scene, so its answers follow the rules real taps obey.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace Kestrune::Engine {
namespace {
PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }
}  // namespace

EventSystem::EventSystem() {
    // Created after Input, so its Input phase runs after the events were sampled.
    Input::Get();
}

Graphic* EventSystem::Raycast(Vec2 p) { return Raycast(UiScene::Collect(Runtime::Current()), p); }

// The scene lists its layers and items bottom first, so each list is walked backwards and the
// first match is the topmost. Overlay and background items are tested with a default DrawContext
// because they are already in canvas units; world items need the scene's camera context.
Graphic* EventSystem::Raycast(const UiScene& scene, Vec2 p) {
    auto hitLayers = [&](const std::vector<UiLayer>& layers) -> Graphic* {
        for (auto l = layers.rbegin(); l != layers.rend(); ++l)
            for (auto it = l->items.rbegin(); it != l->items.rend(); ++it)
                if (it->graphic->raycastTarget && it->blocksRaycasts && it->graphic->Raycast(p, DrawContext{}))
                    return it->graphic;
        return nullptr;
    };
    if (Graphic* g = hitLayers(scene.overlay)) return g;
    for (auto it = scene.world.rbegin(); it != scene.world.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->graphic->Raycast(p, scene.worldContext))
            return it->graphic;
    return hitLayers(scene.background);
}

// Climbs from the hit graphic to the nearest enabled handler. One that refuses the pointer ends
// the climb with swallowed set, so a willing handler further up never gets the tap. Finding no
// handler at all also returns null, but leaves swallowed false.
Component* EventSystem::ResolveHandler(Graphic* hit, bool& swallowed) {
    swallowed = false;
    if (!hit) return nullptr;
    for (GameObject* g = &hit->GetGameObject(); g; g = g->Parent())
        for (auto& c : g->Components()) {
            auto* h = AsHandler(c.get());
            // An inactive or disabled handler does not swallow; the climb passes over it.
            if (!h || !c->IsActiveAndEnabled()) continue;
            if (!h->AcceptsPointer()) {
                swallowed = true;
                return nullptr;
            }
            return c.get();
        }
    return nullptr;
}

Component* EventSystem::HandlerAt(Vec2 p) {
    bool swallowed = false;
    return ResolveHandler(Raycast(p), swallowed);
}

// Works in two passes: first gather each handler with the bounds and centres of its hit graphics,
// then keep those for which some centre really resolves back to the handler.
std::vector<EventSystem::Tappable> EventSystem::Tappables() {
    UiScene scene = UiScene::Collect(Runtime::Current());
    struct Candidate {
        Tappable t;
        std::vector<Vec2> centres;
    };
    std::vector<Candidate> found;
    auto consider = [&](const UiDrawItem& item, const DrawContext& ctx) {
        Graphic* g = item.graphic;
        if (!g->raycastTarget || !item.blocksRaycasts) return;
        bool swallowed = false;
        Component* h = ResolveHandler(g, swallowed);
        if (!h) return;
        Quad q = g->HitQuad(ctx);
        float x0 = std::min({q.bl.x, q.br.x, q.tr.x, q.tl.x}), x1 = std::max({q.bl.x, q.br.x, q.tr.x, q.tl.x});
        float y0 = std::min({q.bl.y, q.br.y, q.tr.y, q.tl.y}), y1 = std::max({q.bl.y, q.br.y, q.tr.y, q.tl.y});
        Vec2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
        for (Candidate& c : found)
            if (c.t.handler == h) {
                Rect& b = c.t.bounds;
                // The old right and top edges must be taken before b.x and b.y move, as width and
                // height are relative to them. Merging 5..20 into x 10, width 20 gives x 5, width
                // 25.
                float bx1 = std::max(b.x + b.width, x1), by1 = std::max(b.y + b.height, y1);
                b.x = std::min(b.x, x0);
                b.y = std::min(b.y, y0);
                b.width = bx1 - b.x;
                b.height = by1 - b.y;
                c.centres.push_back(centre);
                return;
            }
        found.push_back({{h, Rect{x0, y0, x1 - x0, y1 - y0}, centre}, {centre}});
    };
    // Bottom to top, the reverse of Raycast's order; a handler keeps the place of its lowest
    // graphic.
    for (const UiLayer& l : scene.background)
        for (const UiDrawItem& item : l.items) consider(item, DrawContext{});
    for (const UiDrawItem& item : scene.world) consider(item, scene.worldContext);
    for (const UiLayer& l : scene.overlay)
        for (const UiDrawItem& item : l.items) consider(item, DrawContext{});

    // Every point is tested against the one scene collected above.
    std::vector<Tappable> out;
    for (Candidate& c : found) {
        // The centre of the merged bounds is tried last, since it may fall in a gap between the
        // handler's graphics. A handler that no point resolves to is left out.
        c.centres.push_back(c.t.bounds.Center());
        for (Vec2 p : c.centres)
            if (bool swallowed = false; ResolveHandler(Raycast(scene, p), swallowed) == c.t.handler) {
                c.t.tapPoint = p;
                out.push_back(c.t);
                break;
            }
    }
    return out;
}

void EventSystem::SetSelected(Component* c) {
    Component* old = m_Selected.Get();
    if (old == c) return;
    // Stored before OnDeselect runs, so a callback that asks for the selection already sees the
    // new one.
    m_Selected = c;
    if (old)
        if (auto* h = AsHandler(old)) h->OnDeselect();
}

// With the presses dropped, a pointer still held across the unload has its later moves and release
// ignored.
void EventSystem::OnSceneUnload() {
    m_Presses.clear();
    m_Selected.Reset();
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    for (const PointerEvent& e : Input::Get().PointerEvents()) {
        PointerEventData data;
        data.pointerId = e.pointerId;
        data.position = e.position;
        switch (e.phase) {
            case PointerPhase::Down: {
                Graphic* hit = Raycast(e.position);
                bool swallowed = false;
                Component* target = ResolveHandler(hit, swallowed);
                // Pressing anything but the selected component clears the selection, empty space
                // included, where target is null.
                if (Component* sel = m_Selected.Get(); sel && sel != target) SetSelected(nullptr);
                Press p;
                p.handler = target;
                p.pressPosition = p.last = e.position;
                p.hit = hit;
                // Recorded even without a handler; a second Down with the same pointer id replaces
                // the earlier press.
                m_Presses[e.pointerId] = p;
                data.pressPosition = e.position;
                data.hit = hit;
                if (target) AsHandler(target)->OnPointerDown(data);
                break;
            }
            case PointerPhase::Move: {
                auto it = m_Presses.find(e.pointerId);
                if (it == m_Presses.end()) break;
                Press& p = it->second;
                data.pressPosition = p.pressPosition;
                data.delta = e.position - p.last;
                p.last = e.position;
                // Never reset during a press, so moving back to the start does not make it a tap
                // again. With a tapSlop of 40, a distance of exactly 40 is still a tap.
                if ((e.position - p.pressPosition).Length() > tapSlop) p.dragging = true;
                data.dragging = p.dragging;
                if (Component* h = p.handler.Get()) AsHandler(h)->OnDrag(data);
                break;
            }
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                auto it = m_Presses.find(e.pointerId);
                if (it == m_Presses.end()) break;
                // Copied and erased before any callback runs, so the handlers below may change
                // m_Presses without affecting this release.
                Press p = it->second;
                m_Presses.erase(it);
                data.pressPosition = p.pressPosition;
                data.delta = e.position - p.last;
                // Checked again because the release may lie beyond tapSlop with no Move before it.
                if ((e.position - p.pressPosition).Length() > tapSlop) p.dragging = true;
                data.dragging = p.dragging;
                Component* h = p.handler.Get();
                if (!h) break;
                AsHandler(h)->OnPointerUp(data);
                // Cancelled and dragged presses still got OnPointerUp above; only the click is
                // withheld.
                if (e.phase == PointerPhase::Cancel || p.dragging) break;
                // A tap: released over the same handler it went down on.
                bool swallowed = false;
                Graphic* hitNow = Raycast(e.position);
                data.hit = hitNow;
                // OnPointerUp may have changed the scene, so h is compared with a fresh hit test's
                // result before it is used again.
                if (ResolveHandler(hitNow, swallowed) == h && h->IsActiveAndEnabled() && AsHandler(h)->AcceptsPointer()) {
                    Ref<Component> clicked(h);
                    AsHandler(h)->OnPointerClick(data);
                    // The click may have destroyed what it clicked.
                    if (Component* c = clicked.Get()) OnClicked.Raise(*c);
                }
                break;
            }
        }
    }
}

}  // namespace Kestrune::Engine
