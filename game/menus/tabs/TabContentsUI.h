#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/menus/tabs/TabControls.h"
#include "game/widgets/SwipeDetector.h"

namespace Kestrune::Tabs {

// Turns horizontal swipes over the tabs' contents into tab changes: a swipe to the left opens
// the next tab, one to the right the previous.
class TabContentsUI : public Engine::Component {
public:
    Engine::Ref<TabControls> Controls;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<UI::SwipeDetector> m_SwipeDetector;
};

}  // namespace Kestrune::Tabs
