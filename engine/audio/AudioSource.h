#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Kestrune::Engine {

// Plays clips for its object. Play restarts the source's own clip; PlayOneShot layers extra
// sounds (a click over music). Disabling or destroying the source stops all its sounds.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    // A source coming to life, before it plays anything: lets a mute setting reach sources made
    // after it was applied.
    static inline Event<AudioSource&> OnSourceEnabled;

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;
    // The back-end voice of the source's own clip (0: none), for tools and checks.
    int Voice() const { return m_Voice; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Effective(float scale) const;
    int m_Voice = 0;
    struct Shot {
        int voice;
        float scale;
    };
    std::vector<Shot> m_Shots;
    float m_AppliedVolume = -1;
};

}  // namespace Kestrune::Engine
