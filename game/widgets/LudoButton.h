#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CallbackList.h"
#include "game/common/Enums.h"
#include "game/session/SessionEvent.h"

namespace Kestrune {

// The game's animated button. Put it on an object that carries a standard Button: a tap plays a
// short press animation and only then runs `Clicks`; taps while it plays are ignored, so a
// double tap cannot run an action twice.
class LudoButton : public Engine::Component {
public:
    static constexpr float ClickAnimationDuration = 0.1f;

    // Every accepted click, with the button's world position (the click sound listens).
    static inline const SessionEvent<LudoButton, Engine::Vec3> OnButtonClick{};

    Enums::LudoButtonAnimation ButtonAnimation = Enums::LudoButtonAnimation::SelfScale;
    // The child animated by IconScale and IconMove.
    Engine::Ref<Engine::GameObject> Icon;
    Engine::Vec3 IconMoveOffset{};
    // The button's actions, run when the press animation ends.
    Engine::CallbackList<> Clicks;

    bool IsBusy() const { return m_Busy; }
    // The standard button on the same object (also before this component has woken up).
    Engine::Button* GetButton() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnClick();
    void Finish();
    Engine::Sequence PressAnimation(Engine::Transform& t, Engine::Vec3 restScale);

    Engine::Vec3 m_ClickScale{0.8f, 0.8f, 1};
    Engine::Ref<Engine::Button> m_Button;
    Engine::Vec3 m_OriginalScale{1, 1, 1};
    bool m_Busy = false;
    Engine::Sequence m_Animation;
};

}  // namespace Kestrune
