#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Scheduler.h"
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
    // Above 0: bursts by itself at this interval while enabled (a celebration).
    float RepeatEvery = 0;

    void Play();
    // Bursts played so far.
    int PlayCount() const { return m_Plays; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Plays = 0;
    Engine::CallHandle m_Repeat;
};

}  // namespace Kestrune::UI
