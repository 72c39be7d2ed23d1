/*
 * Both queries walk from the object itself up through its parents to the root and skip disabled
 * groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Kestrune::Engine {

// Two enabled groups of 0.5 on the path give 0.25.
float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* g = &object; g; g = g->Parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->Enabled()) a *= cg->alpha;
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->Parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->Enabled() && !cg->interactable) return false;
    return true;
}

}  // namespace Kestrune::Engine
