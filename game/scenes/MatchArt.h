#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/common/Enums.h"

namespace Kestrune {

// The match's pictures, drawn in code with cairo (crisp at every window size).
class MatchArt {
public:
    struct BoardPalette {
        Engine::Color Frame, Track, Line, Blue, Red, Green, Yellow, YardInner;
    };
    static BoardPalette Palette(int design);
    static Engine::Color SeatColor(Enums::PlayerColor color);

    // A board of 15 x 15 cells, `cell` units each: yards, track, home columns, stars on `safe`.
    static Engine::SpritePtr Board(int design, float cell, const std::vector<int>& safe);
    // A pawn (design 0) or a flat token (design 1) of a colour.
    static Engine::SpritePtr Piece(int design, Enums::PlayerColor color);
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
