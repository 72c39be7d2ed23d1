#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/common/Enums.h"

namespace Kestrune {

// The yard of one colour: a group object and the four places of its pieces.
struct PieceHolder {
    Enums::PlayerColor PlayerColor = Enums::PlayerColor::Blue;
    Engine::Ref<Engine::GameObject> HolderParent;
    std::vector<Engine::Ref<Engine::GameObject>> Holders;
};

}  // namespace Kestrune
