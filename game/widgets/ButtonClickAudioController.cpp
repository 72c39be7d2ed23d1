/*
 * Subscribes to the click event that LudoButton raises, moves its own object to the position
 * passed and plays there.
 */
#include "game/widgets/ButtonClickAudioController.h"

#include "engine/core/Transform.h"
#include "game/widgets/LudoButton.h"

namespace Kestrune::Audio {

void ButtonClickAudioController::OnEnable() {
    ListenWhileEnabled(LudoButton::OnButtonClick.Subscribe([this](Engine::Vec3 at) {
        GetTransform().SetPosition(at);
        PlayAudio();
    }));
}

}  // namespace Kestrune::Audio
