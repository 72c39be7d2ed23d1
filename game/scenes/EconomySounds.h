#pragma once
#include "engine/audio/AudioClip.h"

namespace Kestrune {

// The wallet's reward sound, made in code until the designed one arrives; made once and shared.
class EconomySounds {
public:
    static Engine::AudioClipPtr Reward();  // coins or gems paid out: a bright two-note chime
};

}  // namespace Kestrune
