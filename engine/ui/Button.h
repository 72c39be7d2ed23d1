#pragma once
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace Kestrune::Engine {

// A tappable element. Put it on an object with an Image (its hit area and tint target).
class Button : public Selectable {
public:
    CallbackList<> onClick;

    // Runs the click as a tap would (ignored when not interactable).
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace Kestrune::Engine
