#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Audio {

// The bang of a bomb, from where it went off; a second explosion restarts it there.
class BombAudioController : public Engine::Component {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::Ref<Engine::AudioSource> m_AudioSource;
};

}  // namespace Kestrune::Audio
