/*
 * Keeps a table of voices with the seconds each has left; Play adds an entry, and Advance counts
 * it down and drops it at zero.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace Kestrune::Engine {

int SilentAudioBackend::Play(const AudioClipPtr& clip, float volume, bool loop) {
    // Ids are counted up from 1, which leaves 0 free to mean that nothing was started.
    if (!clip) return 0;
    int id = ++m_Next;
    // A clip of unknown length (an OGG never decoded) counts as one second.
    m_Voices[id] = {clip->Length() > 0 ? clip->Length() : 1.0, loop, volume};
    return id;
}

void SilentAudioBackend::SetVolume(int voice, float volume) {
    if (auto it = m_Voices.find(voice); it != m_Voices.end()) it->second.volume = volume;
}

float SilentAudioBackend::VolumeOf(int voice) const {
    auto it = m_Voices.find(voice);
    return it == m_Voices.end() ? 0 : it->second.volume;
}

void SilentAudioBackend::Advance(double s) {
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        // The && skips the subtraction for a looping voice, so its time does not run down.
        if (!it->second.loop && (it->second.left -= s) <= 0)
            it = m_Voices.erase(it);
        else
            ++it;
    }
}

}  // namespace Kestrune::Engine
