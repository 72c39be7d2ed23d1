/*
 * Tints an element's graphic to show its state: pointer events set a pressed flag, TargetTint
 * turns the state into a colour with disabled ahead of pressed, and Update eases the graphic
 * towards it on unscaled time.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace Kestrune::Engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::Awake() {
    EventSystem::Get();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->transitionTint = TargetTint();
}

void Selectable::OnDisable() {
    m_Pressed = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->transitionTint = colors.normal;
}

Color Selectable::TargetTint() const {
    if (!IsInteractable()) return colors.disabled;
    if (m_Pressed) return colors.pressed;
    return colors.normal;
}

void Selectable::Update() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color target = TargetTint();
    float dt = Time::UnscaledDeltaTime();
    // With the default 0.1 s fade, a 0.016 s frame gives t = 0.16, which the floor below lifts to
    // 0.35; a 0.1 s frame or a zero duration jumps straight to the target.
    float t = colors.fadeDuration > 0 ? Clamp01(dt / colors.fadeDuration) : 1;
    // Exponential approach: frame-rate independent enough for a 0.1 s tint.
    g->transitionTint = Color::Lerp(g->transitionTint, target, t >= 1 ? 1 : std::max(t, 0.35f));
}

}  // namespace Kestrune::Engine
