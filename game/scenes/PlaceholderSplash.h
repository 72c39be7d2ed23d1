#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// The entry screen until the real splash (services, store update check, silent sign-in) is
// built: the logo over the game's backdrop, then the start screen after ShowSeconds.
class PlaceholderSplash : public Engine::Component {
public:
    static constexpr float ShowSeconds = 2.0f;

    // Registers "1. Splash".
    static void Register(Engine::Runtime& engine);
    static void Build();

protected:
    void Start() override;
};

}  // namespace Kestrune
