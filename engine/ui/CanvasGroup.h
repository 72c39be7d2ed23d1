#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Engine {

// Fades and gates a subtree: alpha multiplies down the tree; a non-interactable group makes every
// button and input field below it ignore taps; blocksRaycasts = false lets taps pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Alpha of the object after every group above it (1 when there are none).
    static float EffectiveAlpha(const GameObject& object);
    // False when any enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace Kestrune::Engine
