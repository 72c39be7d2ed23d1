/*
 * Adds up frame time while a match runs and shows it as minutes and seconds. Start sets the clock
 * going, the game's end stops it, and a resume replaces the elapsed time with the match's own
 * clock.
 */
#include "game/match_ui/TimeSpentDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/match/GamePlay.h"

namespace Kestrune {

std::string TimeSpentDisplay::Format(float seconds) {
    // Negative input counts as 0. Both parts round down: 125.9 gives 2 minutes and 5 seconds,
    // "02:05".
    const double t = seconds > 0 ? seconds : 0;
    const auto minutes = static_cast<long long>(std::floor(t / 60));
    const auto secs = static_cast<long long>(std::floor(std::fmod(t, 60)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    return buf;
}

void TimeSpentDisplay::Awake() { m_TimeSpentText = GetComponent<Engine::Text>(); }

void TimeSpentDisplay::OnEnable() {
    ListenWhileEnabled(GamePlay::OnGameEnd.Subscribe([this](Player*) { m_IsTimerRunning = false; }));
    // A resumed match shows the time it has really been played, not the time since the break.
    ListenWhileEnabled(GamePlay::OnResumed.Subscribe(
        [this](const std::vector<Player*>&) { m_ElapsedTime = static_cast<float>(MatchState::Get().ClockSeconds()); }));
}

void TimeSpentDisplay::Start() {
    // Only the text is reset; an elapsed time set by a resume before Start is kept.
    Show("00:00");
    m_IsTimerRunning = true;
}

void TimeSpentDisplay::Update() {
    if (!m_IsTimerRunning) return;
    m_ElapsedTime += Engine::Time::DeltaTime();
    const std::string text = Format(m_ElapsedTime);
    if (text != m_Shown) Show(text);
}

void TimeSpentDisplay::Show(const std::string& text) {
    m_Shown = text;
    if (Engine::Text* label = m_TimeSpentText.Get()) label->SetText(text);
}

}  // namespace Kestrune
