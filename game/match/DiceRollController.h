#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "game/inventory/DiceSettingsScriptable.h"

namespace Kestrune {

// Plays a die's jump-and-spin and lands it on a face. Sits on the die's body.
class DiceRollController : public Engine::Component {
public:
    static constexpr float RollDuration = 0.75f;

    Engine::Vec3 JumpStartRotation{-20, 25, 35};
    float JumpStartScale = 0.9f;
    float TorqueSpeed = 2.0f;
    float StartScale = 1.0f;
    float JumpScale = 1.35f;

    // Lands on face index + 1 after 0.75 s, then calls `done`. A roll replaces a running one.
    // Turns the die at once to show face `index` (0-5), as a finished roll leaves it.
    void Show(const Scriptables::DiceSettingsScriptable* settings, int index);
    void Roll(const Scriptables::DiceSettingsScriptable* settings, int index, std::function<void()> done);

protected:
    void OnDestroy() override;

private:
    Engine::Sequence m_Scale;
    Engine::Sequence m_Spin;
};

}  // namespace Kestrune
