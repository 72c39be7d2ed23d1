#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

// A seat's display objects as a plain record; kept for the scene tooling, not read by the match.
struct PlayerInfo {
    Enums::PlayerId Id = Enums::PlayerId::One;
    Enums::PlayerColor PColor = Enums::PlayerColor::Blue;
    Engine::Ref<Engine::GameObject> InfoObject;
    Engine::Ref<Engine::GameObject> ProfilePic;
    std::vector<Engine::Ref<Engine::GameObject>> Pieces;

    void SetColor(Enums::PlayerColor color) { PColor = color; }
};

}  // namespace Kestrune
