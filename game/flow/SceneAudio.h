#pragma once
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace Kestrune::Audio {

// Makes every scene obey the sounds setting and click with its game buttons: after a scene is
// built it adds the sound-effects mute and the button-click player, unless the scene brought
// its own. One per engine.
class SceneAudio : public Engine::EngineService {
public:
    // Follows the scene loads of `engine` from now on.
    void Attach(Engine::Runtime& engine);
    // Adds what the current scene lacks.
    static void Complete();

private:
    Engine::Subscription m_Loaded;
};

}  // namespace Kestrune::Audio
