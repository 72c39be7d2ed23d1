#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Kestrune::UI {

// One dot of a "waiting" wave: it bobs between height 0 and YOffset, starting after Delay.
// Several dots with growing delays make the wave.
class AnimatedDot : public Engine::Component {
public:
    float Delay = 0;
    float Duration = 0.4f;
    float YOffset = 20;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween m_Tween;
};

}  // namespace Kestrune::UI
