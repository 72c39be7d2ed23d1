#include "game/menus/wallet/CountUI.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <string>

#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenShortcuts.h"

namespace Kestrune::UI {

int CountUI::CountAt(int from, int to, float elapsed) {
    const double t = std::min(1.0, static_cast<double>(elapsed) / UpdateDuration);
    const double value = from + (static_cast<double>(to) - from) * t;
    // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return static_cast<int>(rounded);
}

void CountUI::Show(int value) {
    if (Engine::Text* t = CountText.Get()) t->SetText(std::to_string(value));
}

void CountUI::InitCountUI(int count) {
    m_CurrentCount = count;
    m_LastTarget = count;
    Show(count);
}

void CountUI::SetValue(int newCount) {
    m_LastTarget = newCount;
    // A display that is not on screen has nothing to animate: it shows the value when it is back.
    if (!IsActiveAndEnabled()) {
        InitCountUI(newCount);
        return;
    }
    Engine::StartRoutine(this, UpdateCount(newCount));
}

Engine::Task<void> CountUI::UpdateCount(int newCount) {
    const int start = m_CurrentCount;
    float elapsed = 0;
    ++m_Running;
    m_Pulse.Kill();
    m_Pulse = Engine::DOScale(GetTransform(), PulseScale, PulseDuration).SetEase(Engine::Ease::OutQuad);
    while (elapsed < UpdateDuration) {
        Show(CountAt(start, newCount, elapsed));
        co_await Engine::NextFrame();
        elapsed += Engine::Time::DeltaTime();
    }
    Show(newCount);
    m_CurrentCount = newCount;
    --m_Running;
    m_Pulse.Kill();
    m_Pulse = Engine::DOScale(GetTransform(), 1.0f, PulseDuration).SetEase(Engine::Ease::InQuad);
}

void CountUI::OnDisable() {
    // The counts stop with the component; the label keeps the last value asked for, at rest.
    if (m_Running > 0) {
        m_Running = 0;
        m_Pulse.Kill();
        GetTransform().SetLocalScale(Engine::Vec3::One());
        InitCountUI(m_LastTarget);
    }
}

}  // namespace Kestrune::UI
