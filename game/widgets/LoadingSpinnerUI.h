#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Kestrune::UI {

// Turns its object clockwise, one full turn a second, while enabled.
class LoadingSpinnerUI : public Engine::Component {
public:
    static constexpr float TurnDuration = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween m_Tween;
};

}  // namespace Kestrune::UI
