#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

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

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;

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
