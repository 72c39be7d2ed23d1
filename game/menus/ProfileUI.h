#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace Kestrune::UI {

// The player's statistics on the profile tab, read afresh each time the tab shows; the list
// springs open as it appears.
class ProfileUI : public Engine::Component {
public:
    Engine::Ref<Engine::Text> TotalEarningsText;
    Engine::Ref<Engine::Text> GameWinsText;
    Engine::Ref<Engine::Text> Player2WinsText;
    Engine::Ref<Engine::Text> Player3WinsText;
    Engine::Ref<Engine::Text> Player4WinsText;
    Engine::Ref<Engine::Text> PawnCapturesText;
    Engine::Ref<Engine::Text> WinStreakText;
    Engine::Ref<Engine::Text> WinPercentageText;
    Engine::Ref<Engine::VerticalLayoutGroup> StatsLayout;

    static constexpr float ClosedSpacing = -80;
    static constexpr float OpenDelay = 0.1f;
    static constexpr float OpenDuration = 0.5f;

    // Shows the current figures.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween m_Spring;
};

}  // namespace Kestrune::UI
