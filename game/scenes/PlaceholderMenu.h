#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

class GameStartHandler;

// A temporary start screen until the real menu is built: the wallet, and "Play vs bots" or
// "Pass and play", each opening the match set-up popup with its type.
class PlaceholderMenu : public Engine::Component {
public:
    // Registers "3. Start".
    static void Register(Engine::Runtime& engine);
    static void Build();
    // The set-up popup alone, for a screen that brings its own buttons.
    static void BuildSetupPopup(PlaceholderMenu* menu);

    void OpenSetup(Enums::GameType type);

    Engine::Ref<GameStartHandler> StartHandler;
};

}  // namespace Kestrune
