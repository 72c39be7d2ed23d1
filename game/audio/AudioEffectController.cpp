/*
 * Looks up the audio source on the same object and plays through it; when there is none, both play
 * calls do nothing.
 */
#include "game/audio/AudioEffectController.h"

namespace Kestrune::Audio {

// A subclass that overrides Awake must call this one, which fills m_AudioSource.
void AudioEffectController::Awake() {
    m_AudioSource = GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* s = m_AudioSource.Get()) {
        s->playOnAwake = false;
        s->loop = false;
        s->volume = 1;
    }
}

void AudioEffectController::PlayAudio() {
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->Play();
}

void AudioEffectController::PlayOneShot(const Engine::AudioClipPtr& clip) {
    if (Engine::AudioSource* s = m_AudioSource.Get()) s->PlayOneShot(clip);
}

}  // namespace Kestrune::Audio
