#pragma once
#include <vector>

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
    // One face (1..6) seen straight on; a material without pips gives the blank face.
    static Engine::SpritePtr Face(const Kestrune::Inventory::DieStyle& material, int face, int pixels = 160);
    // A roll seen from above: the die turning through `count` frames.
    static std::vector<Engine::SpritePtr> RollFrames(const Kestrune::Inventory::DieStyle& material, int count = 8, int pixels = 160);
};

}  // namespace Kestrune::Inventory
