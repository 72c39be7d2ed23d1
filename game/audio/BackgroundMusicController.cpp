/*
 * Ties one audio source's mute flag to the music setting and fades its volume in. Awake finds the
 * source and silences it, OnEnable listens for setting changes and regained focus, and Start
 * launches the tween that raises the volume. Mute and volume are separate, so a muted tune still
 * completes its fade.
 */
#include "game/audio/BackgroundMusicController.h"

#include "engine/core/Application.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"

namespace Kestrune::Audio {

using Engine::AudioSource;

void BackgroundMusicController::Awake() {
    m_AudioSource = GetComponent<AudioSource>();
    // Silent until the fade starts: no blare of a frame at full volume.
    if (AudioSource* s = m_AudioSource.Get()) s->volume = 0;
    ApplySetting();
}

void BackgroundMusicController::OnEnable() {
    ListenWhileEnabled(AudioManager::OnMusicStateChange.Subscribe([this](bool muted) {
        if (AudioSource* s = m_AudioSource.Get()) s->mute = muted;
    }));
    ListenWhileEnabled(Engine::Application::OnFocus.Subscribe([this](bool focused) {
        if (focused) ApplySetting();
    }));
}

void BackgroundMusicController::Start() {
    AudioSource* s = m_AudioSource.Get();
    if (!s) return;
    ApplySetting();
    s->volume = 0;
    // Both tween callbacks test this Ref, so a source that is gone mid-fade is skipped.
    Engine::Ref<AudioSource> source(s);
    Engine::Tweens::To<float>(
        s, [source] { return source ? source->volume : 0.0f; },
        [source](float v) {
            if (AudioSource* a = source.Get()) a->volume = v;
        },
        1.0f, FadeInDuration);
}

void BackgroundMusicController::ApplySetting() {
    if (AudioSource* s = m_AudioSource.Get()) s->mute = AudioManager::IsMusicMuted();
}

}  // namespace Kestrune::Audio
