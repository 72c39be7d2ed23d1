#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace Kestrune::Engine {

// Where sounds go. Voices are ids handed out by Play; 0 means "not playing".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual int Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void StopAll() = 0;
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace Kestrune::Engine
