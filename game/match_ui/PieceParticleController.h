#pragma once
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "game/common/Enums.h"
#include "game/match/TrailView.h"
#include "game/match_ui/SmokeEffect.h"

namespace Kestrune {

// The dust trail a piece leaves while a bomb blows it back to its yard.
class PieceParticleController : public TrailView {
public:
    int OccurAfterVelocity = 300;       // units per second
    float DustFormationPeriod = 0.03f;  // seconds between two bursts
    Engine::Color BlueColor = Engine::Color::Rgb(0x3d8bff);
    Engine::Color RedColor = Engine::Color::Rgb(0xff4d4d);
    Engine::Color GreenColor = Engine::Color::Rgb(0x3ccf6e);
    Engine::Color YellowColor = Engine::Color::Rgb(0xffc928);
    // A dust puff, built at the piece's position under `EffectParent`, given the colour.
    std::function<void(Engine::GameObject* parent, Engine::Vec3 worldPosition, Engine::Color color)> MoveEffect;
    Engine::Ref<Engine::GameObject> EffectParent;
    // The smoke of the trail, in a tint between the seat's colour and white.
    Engine::Ref<Kestrune::SmokeEffect> SmokeEffect;

    void SetEnabled(bool enabled) override;
    bool IsTrailEnabled() const { return m_Enabled; }
    void SetParticleColor(Enums::PlayerColor color) override;
    Engine::Color GetMoveColor() const { return m_MoveColor; }
    Engine::Color GetSmokeColor() const { return m_SmokeColor; }
    int GetBurstCount() const { return m_Bursts; }

protected:
    void Update() override;

private:
    Engine::Vec3 m_LastPosition;
    float m_Counter = 0;
    bool m_Enabled = false;
    int m_Bursts = 0;
    Engine::Color m_MoveColor = Engine::Color::White();
    Engine::Color m_SmokeColor = Engine::Color::White().WithAlpha(0.1f);
};

}  // namespace Kestrune
