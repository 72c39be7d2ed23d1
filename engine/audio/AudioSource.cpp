/*
 * Keeps one main voice and a list of one-shot voices per source, and drives both through the
 * current back-end. Update() resends volumes only when the effective volume has changed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"

namespace Kestrune::Engine {

float AudioSource::Effective(float scale) const {
    // The product is clamped, not each factor: volume 0.5, scale 2 and master 0.8 give 0.8.
    return mute ? 0.0f : std::clamp(volume * scale * AudioService::Get().masterVolume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    auto& b = AudioService::Get().Backend();
    if (m_Voice) b.Stop(m_Voice);
    m_Voice = clip ? b.Play(clip, Effective(1), loop) : 0;
    m_AppliedVolume = Effective(1);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float scale) {
    if (!c) return;
    auto& b = AudioService::Get().Backend();
    // Finished shots are pruned here, so the list does not grow with every sound played.
    std::erase_if(m_Shots, [&](const Shot& s) { return !b.IsPlaying(s.voice); });
    // A voice of 0 means nothing started, so there is nothing to track.
    if (int v = b.Play(c, Effective(scale), false)) m_Shots.push_back({v, scale});
}

void AudioSource::Stop() {
    auto& b = AudioService::Get().Backend();
    if (m_Voice) b.Stop(m_Voice);
    m_Voice = 0;
    for (auto& s : m_Shots) b.Stop(s.voice);
    m_Shots.clear();
}

bool AudioSource::IsPlaying() const { return m_Voice && AudioService::Get().Backend().IsPlaying(m_Voice); }

void AudioSource::OnEnable() {
    OnSourceEnabled.Raise(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // Volume and mute changes reach sounds already playing.
    float v = Effective(1);
    if (v == m_AppliedVolume) return;
    m_AppliedVolume = v;
    auto& b = AudioService::Get().Backend();
    if (m_Voice) b.SetVolume(m_Voice, v);
    // Each shot keeps its own scale, so its loudness relative to the source survives the change.
    for (auto& s : m_Shots) b.SetVolume(s.voice, Effective(s.scale));
}

}  // namespace Kestrune::Engine
