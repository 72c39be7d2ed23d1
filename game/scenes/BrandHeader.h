#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {

// The game's name over its "LUDO" chip, as the splash, login and loading screens show it.
class BrandHeader {
public:
    // The logo's centre at y; the chip sits below it. chipTint colours the chip's plate.
    static void Make(Engine::GameObject* parent, float y, float logoSize, Engine::Color chipTint);
    // The die on a soft light.
    static Engine::GameObject* MakeDie(Engine::GameObject* parent, Engine::Vec2 position, float size, float glowAlpha);
};

}  // namespace Kestrune
