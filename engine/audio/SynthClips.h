#pragma once
#include "engine/audio/AudioClip.h"

namespace Kestrune::Engine {

// Small sounds made in code until the designed ones arrive.
class SynthClips {
public:
    static AudioClipPtr Click();       // a short soft tick for buttons
    static AudioClipPtr DiceRattle();  // a die tumbling on a board
    static AudioClipPtr PopupOpen();   // a rising "whoop"
};

}  // namespace Kestrune::Engine
