#pragma once
#include "game/navigation/SceneNames.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// The menu: the tabs (shop, home, profile) with swipes between them, the top bar with the
// drop-down menu (settings, leave), the settings popup and the match set-up.
class StartScene {
public:
    static constexpr const char* Name = SceneNames::Start;
    // List positions of the tabs.
    static constexpr int ShopTab = 0;
    static constexpr int HomeTab = 1;
    static constexpr int ProfileTab = 2;

    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
