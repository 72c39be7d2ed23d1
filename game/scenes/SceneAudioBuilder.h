#pragma once
#include "engine/audio/AudioClip.h"

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune {

// The sound objects of the scenes: the music and the match's effect players.
class SceneAudioBuilder {
public:
    // A looping tune on an object tagged "Background Music", fading in when the scene starts.
    static Engine::GameObject* AddMusic(const Engine::AudioClipPtr& tune);
    // The step, capture and home sounds of the pieces, and the bomb's bang.
    static void AddMatchEffects(Engine::GameObject* parent);
    // The rattle of a die, on the die's own object.
    static void AddDiceSound(Engine::GameObject& dice);
};

}  // namespace Kestrune
