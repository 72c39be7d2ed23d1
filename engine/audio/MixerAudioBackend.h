#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Kestrune::Engine {

// Sounds through SDL_mixer on the default audio device.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the device; Ok() is false (with Error()) when there is none.
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    bool Ok() const { return m_Open; }
    const std::string& Error() const { return m_Error; }

    const char* Name() const override { return "SDL_mixer"; }
    int Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void StopAll() override;

private:
    int ChannelOf(int voice) const;
    bool m_Open = false;
    std::string m_Error;
    std::vector<int> m_ChannelVoice;  // voice id now on each channel
    std::vector<AudioClipPtr> m_ChannelClip;  // keeps a playing clip's chunk alive
    std::vector<AudioClipPtr> m_Decoded;      // clips whose chunks must be freed before closing
    int m_Next = 0;
};

}  // namespace Kestrune::Engine
