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
}  // namespace Kestrune::Engine

namespace Kestrune {

// A seat's turn timer: a ring around the avatar that empties over Duration once its object is
// activated, then raises OnTimerEnd and hides itself.
class TimerUI : public TimerView {
public:
    float Duration = 6;
    // Wired in the scene (the seat's automatic move).
    Engine::CallbackList<> OnTimerEnd;

    // The ring drawn in each seat colour, indexed by colour (scene values); SetColor shows the
    // seat's one.
    std::array<Engine::SpritePtr, 4> Rings;

    float GetDuration() const override { return Duration; }
    void SetColor(Enums::PlayerColor color) override;
    // Time left as a fraction (1 = full).
    float GetFill() const { return m_Fill; }
    bool IsRunning() const { return m_FillTween.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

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
