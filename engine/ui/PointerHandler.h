#pragma once
#include "engine/core/Math.h"

namespace Kestrune::Engine {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};       // canvas units
    Vec2 pressPosition{};  // where the pointer went down
    Vec2 delta{};          // since the previous event of this pointer
    bool dragging = false; // moved further than the tap slop since going down
    Graphic* hit = nullptr;
};

// A component that reacts to pointers. The event system gives a tap to the nearest handler on
// (or above) the topmost raycast target under the pointer; see EventSystem for the whole rule.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Down and up on the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // Focus moved elsewhere (another element was pressed).
    virtual void OnDeselect() {}
    // False swallows the pointer without reacting (a disabled button still covers what is below).
    virtual bool AcceptsPointer() const { return true; }
};

}  // namespace Kestrune::Engine
