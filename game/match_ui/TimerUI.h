#pragma once
#include <array>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CallbackList.h"
#include "game/common/Enums.h"
#include "game/match/TimerView.h"

namespace Kestrune::Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Kestrune::Engine

namespace Kestrune {

// A seat's turn timer: a ring around the avatar that empties over Duration once its object is
// activated, then raises OnTimerEnd and hides itself. Once a person's seat has armed its bombs
// while the timer runs (its one piece then moves by itself when the ring runs out), a badge
// counts the seconds left.
class TimerUI : public TimerView {
public:
    float Duration = 6;
    // Wired in the scene (the seat's automatic move).
    Engine::CallbackList<> OnTimerEnd;

    // The ring drawn in each seat colour, indexed by colour (scene values); SetColor shows the
    // seat's one.
    std::array<Engine::SpritePtr, 4> Rings;
    // The seconds-left badge and its number.
    Engine::Ref<Engine::GameObject> CountdownBadge;
    Engine::Ref<Engine::Text> CountdownText;

    float GetDuration() const override { return Duration; }
    void SetColor(Enums::PlayerColor color) override;
    // Time left as a fraction (1 = full).
    float GetFill() const { return m_Fill; }
    bool IsRunning() const { return m_FillTween.IsActive(); }
    // The seconds left are shown (after an arming while the timer runs).
    bool IsCountingDown() const;
    void ShowCountdown(bool shown);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetFill(float fill);
    void SetAlpha(float alpha);
    float GetAlpha() const;

    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Tween m_FillTween;
    Engine::Tween m_AlphaTween;
    float m_Fill = 1;
};

}  // namespace Kestrune
