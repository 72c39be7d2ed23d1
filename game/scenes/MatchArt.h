#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/common/Enums.h"

namespace Kestrune {

// The match's pictures around the board, drawn in code with cairo (crisp at every window size).
// Boards and pieces are the designs' own, painted by inventory/art.
class MatchArt {
public:
    static Engine::Color SeatColor(Enums::PlayerColor color);

    static Engine::SpritePtr AvatarFace(int index);
    static Engine::SpritePtr AvatarFrame(Enums::PlayerColor color);
    static Engine::SpritePtr Eyes(bool open);
    static Engine::SpritePtr TimerRing(Enums::PlayerColor color);
    static Engine::SpritePtr Panel(Engine::Color top, Engine::Color bottom, float radius);
    static Engine::SpritePtr Circle(Engine::Color color);
    static Engine::SpritePtr Hand();
    static Engine::SpritePtr Background();
};

}  // namespace Kestrune
