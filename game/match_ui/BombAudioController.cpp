/*
 * Listens on Bomb itself rather than on one bomb, so any explosion moves this object to its
 * position before the sound starts there.
 */
#include "game/match_ui/BombAudioController.h"

#include "engine/core/Transform.h"
#include "game/battle/Bomb.h"

namespace Kestrune::Audio {

void BombAudioController::Awake() { m_AudioSource = GetComponent<Engine::AudioSource>(); }

void BombAudioController::OnEnable() {
    ListenWhileEnabled(Bomb::OnExplode.Subscribe([this](Engine::Vec3 at) {
        GetTransform().SetPosition(at);
        if (Engine::AudioSource* s = m_AudioSource.Get()) s->Play();
    }));
}

}  // namespace Kestrune::Audio
