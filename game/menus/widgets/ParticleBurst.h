#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Kestrune::UI {

// A small burst of glints thrown out from its object and fading as they fall (a counter that
// went up). Each Play adds a burst; the glints remove themselves.
class ParticleBurst : public Engine::Component {
public:
    Engine::SpritePtr ParticleSprite;
    Engine::Color Tint = Engine::Color::White();
    int Count = 10;
    float Size = 34;
    float Distance = 120;  // canvas units
    float Lifetime = 0.6f;

    void Play();
    // Bursts played so far.
    int PlayCount() const { return m_Plays; }

private:
    int m_Plays = 0;
};

}  // namespace Kestrune::UI
