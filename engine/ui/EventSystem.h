#pragma once
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Kestrune::Engine {

class Component;
class Graphic;

// Turns pointer events of the Input layer into UI events. Hit testing: overlay canvases by
// sorting order (highest first), then world sprites by sorting order, then camera canvases;
// within a canvas, later siblings first. The first raycast target whose canvas groups block
// raycasts takes the pointer, and its nearest PointerHandler (on it or above) gets the events.
class EventSystem : public EngineService {
public:
    EventSystem();
    static EventSystem& Get() { return Engine::Current().Service<EventSystem>(); }

    // Movement (canvas units) beyond which a press becomes a drag and no longer clicks.
    float tapSlop = 40;

    // The topmost raycast target under a canvas point, or null.
    Graphic* Raycast(Vec2 canvasPoint);
    // The handler component that a tap at this point would reach (null when none or swallowed).
    Component* HandlerAt(Vec2 canvasPoint);

    Component* Selected() const { return m_Selected.Get(); }
    void SetSelected(Component* c);

    void OnPhase(FramePhase phase) override;
    void OnSceneUnload() override;

private:
    struct Press {
        Ref<Component> handler;
        Vec2 pressPosition{};
        Vec2 last{};
        bool dragging = false;
        Graphic* hit = nullptr;
    };
    Component* ResolveHandler(Graphic* hit, bool& swallowed);
    std::map<int, Press> m_Presses;
    Ref<Component> m_Selected;
};

}  // namespace Kestrune::Engine
