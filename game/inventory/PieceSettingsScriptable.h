#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/common/Enums.h"
#include "game/inventory/InventoryItemScriptableBase.h"

namespace Kestrune {

// The picture of one colour's piece in a piece design.
struct PieceSprite {
    Enums::PlayerColor Color = Enums::PlayerColor::Blue;
    Engine::SpritePtr Sprite;
};

}  // namespace Kestrune

namespace Kestrune::Scriptables {

struct PieceSettingsScriptable : InventoryItemScriptableBase {
    Engine::Vec3 IconPosition;  // local position of the picture in the piece
    Engine::Vec2 IconSize;      // size of the piece rectangle
    std::vector<PieceSprite> PieceSprites;
};

}  // namespace Kestrune::Scriptables
