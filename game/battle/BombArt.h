#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/common/Enums.h"

namespace Kestrune {

// The Battle pictures, drawn in code with cairo: the bomb per seat colour, the button's badge
// and the explosion's parts.
class BombArt {
public:
    static Engine::Color SeatColor(Enums::PlayerColor color);
    // A round bomb in the seat colour with a lit fuse.
    static Engine::SpritePtr Bomb(Enums::PlayerColor color);
    // The white disc behind the count.
    static Engine::SpritePtr Badge();
    // The bombs button's face.
    static Engine::SpritePtr ButtonFace();
    // The fireball: a jagged star, white-hot in the middle.
    static Engine::SpritePtr Flash();
    // A soft ring of smoke.
    static Engine::SpritePtr SmokeRing();
    // A small glowing shard.
    static Engine::SpritePtr Spark();
    // A scorch mark left under the blast for a moment.
    static Engine::SpritePtr Scorch();
};

}  // namespace Kestrune
