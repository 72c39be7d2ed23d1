/*
 * Raises dust behind a moving piece. While enabled, Update compares the position with that of the
 * last frame and calls MoveEffect when the piece is fast enough and the last burst is long enough
 * ago.
 */
#include "game/match_ui/PieceParticleController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Kestrune {

void PieceParticleController::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    if (Kestrune::SmokeEffect* smoke = SmokeEffect.Get()) {
        if (enabled)
            smoke->Play();
        else
            smoke->Stop();
    }
    // Starts measuring from here, so a move made while disabled does not count as speed.
    m_LastPosition = GetTransform().Position();
    m_Counter = 0;
}

void PieceParticleController::SetParticleColor(Enums::PlayerColor color) {
    Engine::Color c = Engine::Color::White();
    switch (color) {
        case Enums::PlayerColor::Blue: c = BlueColor; break;
        case Enums::PlayerColor::Red: c = RedColor; break;
        case Enums::PlayerColor::Green: c = GreenColor; break;
        case Enums::PlayerColor::Yellow: c = YellowColor; break;
        default: break;
    }
    m_MoveColor = c;
    // A random step towards white varies the smoke's tint from call to call; bursts keep the plain
    // colour.
    m_SmokeColor = Engine::Color::Lerp(c, Engine::Color::White(), Engine::Random::Value()).WithAlpha(0.1f);
    if (Kestrune::SmokeEffect* smoke = SmokeEffect.Get()) smoke->SetColor(m_SmokeColor);
}

void PieceParticleController::Update() {
    if (!m_Enabled) return;
    const float dt = Engine::Time::DeltaTime();
    m_Counter += dt;
    const Engine::Vec3 now = GetTransform().Position();
    // A frame without elapsed time would divide by zero.
    if (dt > 0) {
        const float vx = std::abs(now.x - m_LastPosition.x) / dt;
        const float vy = std::abs(now.y - m_LastPosition.y) / dt;
        // Each axis is tested alone: 0.1 units in 0.02 seconds is a speed of 5 on that axis.
        if ((vx > static_cast<float>(OccurAfterVelocity) || vy > static_cast<float>(OccurAfterVelocity)) &&
            m_Counter > DustFormationPeriod) {
            ++m_Bursts;
            if (MoveEffect) MoveEffect(EffectParent.Get(), now, m_MoveColor);
            m_Counter = 0;
        }
    }
    m_LastPosition = now;
}

}  // namespace Kestrune
