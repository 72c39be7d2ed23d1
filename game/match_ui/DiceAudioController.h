#pragma once
#include "engine/core/Ref.h"
#include "game/audio/AudioEffectController.h"

namespace Kestrune {
class Dice;
}

namespace Kestrune::Audio {

// Rattles when the die on the same object starts rolling.
class DiceAudioController : public AudioEffectController {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Dice> m_Dice;
};

}  // namespace Kestrune::Audio
