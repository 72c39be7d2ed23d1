/*
 * Asks the swipe detector on its own object each frame and passes a swipe on to the tab controls,
 * at most one step per frame.
 */
#include "game/menus/tabs/TabContentsUI.h"

namespace Kestrune::Tabs {

void TabContentsUI::Awake() { m_SwipeDetector = GetComponent<UI::SwipeDetector>(); }

void TabContentsUI::Update() {
    UI::SwipeDetector* swipe = m_SwipeDetector.Get();
    TabControls* controls = Controls.Get();
    if (!swipe || !controls) return;
    if (swipe->SwipeLeft())
        controls->SwipeLeft();
    else if (swipe->SwipeRight())
        controls->SwipeRight();
}

}  // namespace Kestrune::Tabs
