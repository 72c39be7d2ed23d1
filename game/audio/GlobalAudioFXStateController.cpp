/*
 * Holds Refs to the scene's audio sources and writes the sounds setting into their mute flags.
 * Awake claims the singleton and fills the list, then OnEnable follows setting changes, regained
 * focus and newly enabled sources. An object that is not the instance does neither.
 */
#include "game/audio/GlobalAudioFXStateController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackgroundMusicController.h"

namespace Kestrune::Audio {

using Engine::AudioSource;

bool GlobalAudioFXStateController::IsMusic(const AudioSource& source) {
    return source.GetGameObject().CompareTag(BackgroundMusicController::Tag);
}

void GlobalAudioFXStateController::Awake() {
    if (!ClaimInstance()) return;
    for (AudioSource* s : Engine::Runtime::Current().FindObjectsOfType<AudioSource>()) m_AudioSources.emplace_back(s);
    Apply(AudioManager::IsSoundsMuted());
}

void GlobalAudioFXStateController::OnEnable() {
    if (!IsInstance()) return;
    ListenWhileEnabled(AudioManager::OnSoundsStateChange.Subscribe([this](bool muted) { Apply(muted); }));
    ListenWhileEnabled(Engine::Application::OnFocus.Subscribe([this](bool focused) {
        if (focused) Apply(AudioManager::IsSoundsMuted());
    }));
    // A popup's or a piece's source made after this woke must obey the setting too: a sound
    // started after muting is never heard.
    ListenWhileEnabled(AudioSource::OnSourceEnabled.Subscribe([this](AudioSource& s) { Adopt(s); }));
}

// May be called for a source already listed, so it checks before adding, but sets mute either way.
// Dead Refs are dropped first, which keeps the list from growing as short-lived sources come and
// go.
void GlobalAudioFXStateController::Adopt(AudioSource& source) {
    if (IsMusic(source)) return;
    std::erase_if(m_AudioSources, [](const Engine::Ref<AudioSource>& r) { return !r; });
    if (std::none_of(m_AudioSources.begin(), m_AudioSources.end(), [&](const auto& r) { return r.Get() == &source; }))
        m_AudioSources.emplace_back(&source);
    source.mute = AudioManager::IsSoundsMuted();
}

void GlobalAudioFXStateController::Apply(bool muted) {
    for (const Engine::Ref<AudioSource>& r : m_AudioSources) {
        AudioSource* s = r.Get();
        // The search in Awake also lists the music, so it has to be filtered out here.
        if (!s || IsMusic(*s)) continue;
        s->mute = muted;
    }
}

}  // namespace Kestrune::Audio
