#pragma once
#include "engine/audio/AudioClip.h"

namespace Kestrune {

// The sounds of the wallet and the results, made in code until the designed ones arrive. Each
// is made once and shared.
class EconomySounds {
public:
    static Engine::AudioClipPtr Reward();    // coins or gems paid out: a bright two-note chime
    static Engine::AudioClipPtr GameWon();   // a rising major arpeggio
    static Engine::AudioClipPtr GameLost();  // a falling minor phrase
};

}  // namespace Kestrune
