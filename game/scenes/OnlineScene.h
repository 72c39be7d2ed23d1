#pragma once
#include "game/navigation/SceneNames.h"

namespace Kestrune::Engine {
class Runtime;
}

namespace Kestrune {

// Online play's lobby: Quick match, Create room, Join room, the room's seats, and the message
// page for what stops online play (signed out, no network, the service out of reach).
class OnlineScene {
public:
    static constexpr const char* Name = SceneNames::Online;

    static void Register(Engine::Runtime& engine);
    static void Build();
};

}  // namespace Kestrune
