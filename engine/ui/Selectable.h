#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace Kestrune::Engine {

// Tints of a selectable's target graphic per state (multiplied with its colour).
struct ColorBlock {
    Color normal = Color::White();
    Color pressed = Color(0.78f, 0.78f, 0.78f, 1);
    Color disabled = Color(0.72f, 0.72f, 0.72f, 0.5f);
    float fadeDuration = 0.1f;
};

// Base of buttons and input fields: interactable flag, pressed state and the colour tint.
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the transition; by default the first graphic on the same object.
    Ref<Graphic> targetGraphic;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }
    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData&) override { m_Pressed = true; }
    void OnPointerUp(const PointerEventData&) override { m_Pressed = false; }

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetTint() const;
    bool m_Pressed = false;
};

}  // namespace Kestrune::Engine
