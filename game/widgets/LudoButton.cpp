/*
 * Turns a Button's click into a short press animation followed by the actions in Clicks. OnClick
 * raises the click event, sets m_Busy and builds the sequence; Finish runs the actions when it
 * completes, or directly if none was built. m_Busy drops taps during a press and tells the kill
 * handlers whether it was cut short. Those handlers restore the rest pose and release the button
 * without running Clicks.
 */
#include "game/widgets/LudoButton.h"

#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"

namespace Kestrune {

using namespace Engine;


void LudoButton::Awake() {
    m_Button = GetComponent<Button>();
    if (Button* b = m_Button.Get()) {
        // The press animation is the feedback; a grey tint on top would fight it.
        b->transition = Selectable::Transition::None;
        if (Graphic* g = b->targetGraphic.Get()) g->transitionTint = Color::White();
    }
    m_OriginalScale = GetTransform().LocalScale();
}

Button* LudoButton::GetButton() const {
    if (Button* b = m_Button.Get()) return b;
    // Serves callers that ask before Awake has filled m_Button.
    return GetComponent<Button>();
}

void LudoButton::OnEnable() {
    if (Button* b = m_Button.Get()) ListenWhileEnabled(b->onClick.Subscribe([this] { OnClick(); }));
}

void LudoButton::OnDestroy() {
    m_Animation.Kill();
    Tweens::KillTweensOf(&GetGameObject());
}

Sequence LudoButton::PressAnimation(Transform& t, Vec3 restScale) {
    Sequence s = Tweens::NewSequence(&GetGameObject());
    s.Append(DOScale(t, m_ClickScale, ClickAnimationDuration).SetEase(Ease::OutQuad));
    s.Append(DOScale(t, restScale, ClickAnimationDuration).SetEase(Ease::OutBack));
    // A screen that kills every tween must not leave the button squashed or dead to taps.
    s.OnKill([this, target = Ref<GameObject>(&t.GetGameObject()), restScale] {
        // After a completed press Finish has already cleared m_Busy, so a later kill leaves the
        // scale alone.
        if (!m_Busy) return;
        if (GameObject* g = target.Get()) g->GetTransform().SetLocalScale(restScale);
        m_Busy = false;
    });
    return s;
}

void LudoButton::OnClick() {
    Button* b = m_Button.Get();
    if (m_Busy || !b || !b->IsInteractable()) return;
    OnButtonClick.Raise(GetTransform().Position());
    m_Busy = true;

    GameObject* icon = Icon.Get();
    // Clearing the old handle makes the IsActive test below see only this press: an icon animation
    // without an icon leaves it empty, and the actions still run.
    m_Animation = {};
    switch (ButtonAnimation) {
        case Enums::LudoButtonAnimation::SelfScale:
            m_Animation = PressAnimation(GetTransform(), m_OriginalScale);
            break;
        case Enums::LudoButtonAnimation::IconScale:
            if (icon) m_Animation = PressAnimation(icon->GetTransform(), icon->GetTransform().LocalScale());
            break;
        case Enums::LudoButtonAnimation::IconMove:
            if (icon) {
                Transform& t = icon->GetTransform();
                // m_Busy keeps a second press out, so this reads the resting position and not one
                // halfway through a move.
                Vec3 rest = t.LocalPosition();
                Sequence s = Tweens::NewSequence(&GetGameObject());
                s.Append(DOLocalMove(t, rest - IconMoveOffset, ClickAnimationDuration).SetEase(Ease::OutQuad));
                s.Append(DOLocalMove(t, rest, ClickAnimationDuration).SetEase(Ease::OutBack));
                s.OnKill([this, target = Ref<GameObject>(icon), rest] {
                    if (!m_Busy) return;
                    if (GameObject* g = target.Get()) g->GetTransform().SetLocalPosition(rest);
                    m_Busy = false;
                });
                m_Animation = s;
            }
            break;
        case Enums::LudoButtonAnimation::None:
            break;
    }
    if (!m_Animation.IsActive()) {
        Finish();  // nothing to animate: the actions run at once
        return;
    }
    m_Animation.OnComplete([this] { Finish(); });
}

void LudoButton::Finish() {
    // m_Busy is still set here, so a click raised from within one of these actions is ignored.
    Clicks.Invoke();
    m_Busy = false;
}

}  // namespace Kestrune
