#pragma once
#include <map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Kestrune::Engine {

class Component;
class Graphic;
struct UiScene;

// Turns pointer events of the Input layer into UI events.
//
// Hit testing: overlay canvases by sorting order (highest first), then world sprites by sorting
// order, then camera canvases; within a canvas, later siblings first (hierarchy order). The
// first raycast target under the pointer whose canvas groups block raycasts takes the pointer,
// and its nearest PointerHandler (on it or above) gets the events.
//
// "The topmost interactable element gets the tap" means: the topmost raycast target decides,
// and the tap reaches its element only if that element is interactable. A covering element that
// is not interactable (a greyed-out button, a group with interactable = false) or that has no
// handler at all (a popup's backdrop, an overlay's shade) swallows the tap; it never falls
// through to whatever is drawn below. A player who taps a disabled button must not press the
// board or the screen behind it. To let taps pass, switch the covering image's raycastTarget
// off, or set blocksRaycasts = false on a canvas group above it.
//
// The first canvas or selectable of an engine creates it, so every UI answers taps from its
// first frame without anyone asking for an event system.
class EventSystem : public EngineService {
public:
    // Something a tap can reach now, and where: the bounds of its hit graphics in canvas units,
    // and a point inside them where a tap reaches it (nothing covers it there).
    struct Tappable {
        Component* handler = nullptr;
        Rect bounds{};
        Vec2 tapPoint{};
    };

    EventSystem();
    static EventSystem& Get() { return Runtime::Current().Service<EventSystem>(); }

    // Movement (canvas units) beyond which a press becomes a drag and no longer clicks.
    float tapSlop = 40;

    // The topmost raycast target under a canvas point, or null.
    Graphic* Raycast(Vec2 canvasPoint);
    // The handler component that a tap at this point would reach (null when none or swallowed).
    Component* HandlerAt(Vec2 canvasPoint);
    // Every handler that a tap could reach now, in drawing order (bottom first). For tools and
    // scripts that tap by name, and for traces of what the screen offers.
    std::vector<Tappable> Tappables();

    // A click was delivered to this handler (after its own listeners ran).
    Event<Component&> OnClicked;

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
    static Graphic* Raycast(const UiScene& scene, Vec2 canvasPoint);
    std::map<int, Press> m_Presses;
    Ref<Component> m_Selected;
};

}  // namespace Kestrune::Engine
