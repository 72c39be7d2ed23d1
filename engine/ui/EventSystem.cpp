#include "engine/ui/EventSystem.h"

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

Graphic* EventSystem::Raycast(Vec2 p) {
    UiScene scene = UiScene::Collect(Engine::Current());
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

Component* EventSystem::ResolveHandler(Graphic* hit, bool& swallowed) {
    swallowed = false;
    if (!hit) return nullptr;
    for (GameObject* g = &hit->GetGameObject(); g; g = g->Parent())
        for (auto& c : g->Components()) {
            auto* h = AsHandler(c.get());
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

void EventSystem::SetSelected(Component* c) {
    Component* old = m_Selected.Get();
    if (old == c) return;
    m_Selected = c;
    if (old)
        if (auto* h = AsHandler(old)) h->OnDeselect();
}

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
                if (Component* sel = m_Selected.Get(); sel && sel != target) SetSelected(nullptr);
                Press p;
                p.handler = target;
                p.pressPosition = p.last = e.position;
                p.hit = hit;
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
                if ((e.position - p.pressPosition).Length() > tapSlop) p.dragging = true;
                data.dragging = p.dragging;
                if (Component* h = p.handler.Get()) AsHandler(h)->OnDrag(data);
                break;
            }
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                auto it = m_Presses.find(e.pointerId);
                if (it == m_Presses.end()) break;
                Press p = it->second;
                m_Presses.erase(it);
                data.pressPosition = p.pressPosition;
                data.delta = e.position - p.last;
                if ((e.position - p.pressPosition).Length() > tapSlop) p.dragging = true;
                data.dragging = p.dragging;
                Component* h = p.handler.Get();
                if (!h) break;
                AsHandler(h)->OnPointerUp(data);
                if (e.phase == PointerPhase::Cancel || p.dragging) break;
                // A tap: released over the same handler it went down on.
                bool swallowed = false;
                Graphic* hitNow = Raycast(e.position);
                data.hit = hitNow;
                if (ResolveHandler(hitNow, swallowed) == h && h->IsActiveAndEnabled() && AsHandler(h)->AcceptsPointer())
                    AsHandler(h)->OnPointerClick(data);
                break;
            }
        }
    }
}

}  // namespace Kestrune::Engine
