#pragma once
#include "game/audio/AudioEffectController.h"

namespace Kestrune::Audio {

// Clicks for every game button of the scene, from where the button is.
class ButtonClickAudioController : public AudioEffectController {
protected:
    void OnEnable() override;
};

}  // namespace Kestrune::Audio
