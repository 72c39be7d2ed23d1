#pragma once
#include "game/inventory/art/DieArt.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Inventory {

// Pictures of a dice design, drawn with the engine's die painter in the design's material.
class DiceArt {
public:
    // The three-quarter view used by thumbnails and the full picture.
    static Engine::Quat ShowcaseRotation();
    static Engine::SpritePtr Thumbnail(const Kestrune::Inventory::DieStyle& material);
    // The full picture: a pair of dice, one standing on a corner.
    static Engine::SpritePtr Image(const Kestrune::Inventory::DieStyle& material);
};

}  // namespace Kestrune::Inventory
