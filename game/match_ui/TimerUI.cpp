/*
 * Runs a seat's turn timer on two tweens, one fading the ring in and one emptying it. Enabling the
 * object starts both; when the fill reaches 0 the end callbacks run and the object deactivates
 * itself. Disabling it earlier kills both tweens. The fill tween writes m_Fill, and the countdown
 * badge reads it to work out the seconds left.
 */
#include "game/match_ui/TimerUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/BombArming.h"
#include "game/match/Player.h"

#include <cmath>
#include <string>

namespace Kestrune {

void TimerUI::Awake() {
    m_CanvasGroup = GetComponent<Engine::CanvasGroup>();
    m_Image = GetComponent<Engine::Image>();
}

void TimerUI::SetColor(Enums::PlayerColor color) {
    const auto index = static_cast<size_t>(color);
    if (index >= Rings.size() || !Rings[index]) return;
    const Engine::SpritePtr& ring = Rings[index];
    if (!m_Image) m_Image = GetComponent<Engine::Image>();  // may come before Awake
    if (Engine::Image* image = m_Image.Get()) image->SetSprite(ring);
}

void TimerUI::SetFill(float fill) {
    // Stored even without an image, since the tween and the countdown both read it.
    m_Fill = fill;
    if (Engine::Image* image = m_Image.Get()) image->SetFillAmount(fill);
}

void TimerUI::SetAlpha(float alpha) {
    if (Engine::CanvasGroup* group = m_CanvasGroup.Get()) group->alpha = alpha;
}

float TimerUI::GetAlpha() const {
    const Engine::CanvasGroup* group = m_CanvasGroup.Get();
    return group ? group->alpha : 1.0f;
}

bool TimerUI::IsCountingDown() const {
    const Engine::GameObject* badge = CountdownBadge.Get();
    return badge && badge->ActiveSelf();
}

void TimerUI::ShowCountdown(bool shown) {
    if (Engine::GameObject* badge = CountdownBadge.Get()) badge->SetActive(shown);
}

void TimerUI::Update() {
    if (!IsCountingDown()) return;
    if (Engine::Text* text = CountdownText.Get()) {
        // Rounded up: with Duration 6 a fill of 0.4 is 2.4 seconds and shows 3, so 0 appears only
        // once the ring is empty.
        const std::string left = std::to_string(static_cast<int>(std::ceil(Duration * m_Fill)));
        if (text->text != left) text->SetText(left);
    }
}

void TimerUI::OnEnable() {
    ShowCountdown(false);
    // The seat's one piece moves itself when the ring runs out: once the player has armed, the
    // seconds left are shown, so the move does not come as a surprise.
    ListenWhileEnabled(BombArming::OnArmed.Subscribe([this](Player& seat, const std::vector<int>&) {
        // The event is shared by the seats, so the badge reacts only when the armed seat is the
        // Player above this object.
        if (!seat.IsBot() && IsRunning() && GetGameObject().GetComponentInParent<Player>() == &seat) ShowCountdown(true);
    }));
    // The last run leaves fill and alpha wherever its tweens stopped, so both are reset before new
    // tweens start.
    SetFill(1);
    SetAlpha(0);
    m_AlphaTween = Engine::Tweens::To<float>(
                       this, [this] { return GetAlpha(); }, [this](float a) { SetAlpha(a); }, 1.0f, 0.25f)
                       .SetEase(Engine::Ease::Linear);
    m_FillTween = Engine::Tweens::To<float>(
                      this, [this] { return m_Fill; }, [this](float f) { SetFill(f); }, 0.0f, Duration)
                      .SetEase(Engine::Ease::Linear)
                      .OnComplete([this] {
                          // A restart of this same timer has to come after these callbacks, as the
                          // object is deactivated right behind them.
                          OnTimerEnd.Invoke();
                          GetGameObject().SetActive(false);
                      });
}

void TimerUI::OnDisable() {
    ShowCountdown(false);
    // Stopped early: no OnTimerEnd.
    m_FillTween.Kill();
    m_AlphaTween.Kill();
}

}  // namespace Kestrune
