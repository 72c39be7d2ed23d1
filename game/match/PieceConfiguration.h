#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "game/common/Enums.h"
#include "game/inventory/PieceSettingsScriptable.h"
#include "game/match/PlayerPath.h"

namespace Kestrune {

// Everything a piece needs to know about itself, filled by the board set-up.
struct PieceConfiguration {
    int Id = 0;
    std::shared_ptr<PlayerPath> Path;
    Enums::PlayerColor Color = Enums::PlayerColor::Blue;
    Enums::PlayerId Owner = Enums::PlayerId::One;
    Engine::Vec3 HolderPosition;  // world
    PieceSprite Sprite;
    Engine::Vec3 IconPosition;
    Engine::Vec2 IconSize{46, 46};
};

}  // namespace Kestrune
