#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"

namespace Kestrune {

// The faint smoke a piece leaves while a bomb blows it back to its yard: soft puffs in one
// colour, let go at the piece's position every PuffInterval while it plays, each swelling and
// fading where it was left.
class SmokeEffect : public Engine::Component {
public:
    static constexpr float PuffInterval = 0.06f;
    static constexpr float PuffLifetime = 0.7f;

    Engine::SpritePtr PuffSprite;
    // Where the puffs go (they stay behind; the piece moves on). Without one: this object.
    Engine::Ref<Engine::GameObject> PuffParent;
    float PuffSize = 40;

    void SetColor(Engine::Color color) { m_Color = color; }
    Engine::Color GetColor() const { return m_Color; }
    void Play();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    int PuffCount() const { return m_Puffs; }

protected:
    void OnDisable() override { Stop(); }

private:
    void Puff();

    Engine::Color m_Color = Engine::Color::White().WithAlpha(0.1f);
    bool m_Playing = false;
    int m_Puffs = 0;
    Engine::CallHandle m_Repeat;
};

}  // namespace Kestrune
