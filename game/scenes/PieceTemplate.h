#pragma once
#include "engine/core/GameObject.h"

namespace Kestrune {

// The template of a match piece (its picture, tap area, trail, collider and bomb holder), and
// the burst shown when a piece hits, finishes or trails.
class PieceTemplate {
public:
    static Engine::GameObject* Build(Engine::GameObject* parent);
    static Engine::GameObject* Burst(Engine::GameObject* parent, Engine::Color color);
};

}  // namespace Kestrune
