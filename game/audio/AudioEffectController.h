#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Kestrune::Audio {

// Base of the components that play a sound when a game event fires. Each drives the audio
// source on its own object, set up for one-shots: no play on creation, no loop, full volume.
class AudioEffectController : public Engine::Component {
public:
    void PlayAudio();
    void PlayOneShot(const Engine::AudioClipPtr& clip);
    Engine::AudioSource* Source() const { return m_AudioSource.Get(); }

protected:
    void Awake() override;

    Engine::Ref<Engine::AudioSource> m_AudioSource;
};

}  // namespace Kestrune::Audio
