#pragma once
#include <map>

#include "engine/audio/AudioBackend.h"

namespace Kestrune::Engine {

// Plays nothing but keeps time: a voice is "playing" for its clip's length (forever when it
// loops), so game logic that waits for a sound behaves as with a sound card.
class SilentAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(int voice) override { m_Voices.erase(voice); }
    bool IsPlaying(int voice) const override { return m_Voices.count(voice) > 0; }
    void SetVolume(int voice, float volume) override;
    void StopAll() override { m_Voices.clear(); }
    void Advance(double seconds) override;

    float VolumeOf(int voice) const;
    size_t PlayingCount() const { return m_Voices.size(); }

private:
    struct Voice {
        double left;
        bool loop;
        float volume;
    };
    std::map<int, Voice> m_Voices;
    int m_Next = 0;
};

}  // namespace Kestrune::Engine
