/*
 * Runs onClick only while the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace Kestrune::Engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Kestrune::Engine
