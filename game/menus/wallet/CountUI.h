#pragma once
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Kestrune::UI {

// A number on a label that counts up (or down) to each new value over UpdateDuration, with a
// small swell of the display while it counts. Used through its subclasses.
class CountUI : public Engine::Component {
public:
    static constexpr float UpdateDuration = 0.5f;
    static constexpr float PulseScale = 1.05f;
    static constexpr float PulseDuration = 0.1f;

    Engine::Ref<Engine::Text> CountText;

    // The number the label settled on last.
    int CurrentCount() const { return m_CurrentCount; }
    // What the label shows during a count from `from` to `to` after `elapsed` seconds: the
    // nearest whole number, halves to the even one.
    static int CountAt(int from, int to, float elapsed);

protected:
    CountUI() = default;

    // Settles on `count` at once.
    void InitCountUI(int count);
    // Counts from the settled number to `newCount`. A count started while another runs starts
    // from the same settled number; the one that ends last leaves its number.
    void SetValue(int newCount);

    void OnDisable() override;

private:
    Engine::Task<void> UpdateCount(int newCount);
    void Show(int value);

    int m_CurrentCount = 0;
    int m_LastTarget = 0;
    int m_Running = 0;
    Engine::Tween m_Pulse;
};

}  // namespace Kestrune::UI
