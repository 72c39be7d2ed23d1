/*
 * Ties each tab's button to its list position and switches between tabs. Start closes all tabs
 * without a transition and opens the default one; later clicks and swipes meet in OnClick, which
 * closes the tabs and then activates the chosen one. List positions serve lookups and events,
 * while a tab's Index serves only the slide direction.
 */
#include "game/menus/tabs/TabControls.h"

namespace Kestrune::Tabs {

AbstractTab* TabControls::Tab(int position) const {
    if (position < 0 || position >= static_cast<int>(Tabs.size())) return nullptr;
    return Tabs[static_cast<size_t>(position)].Get();
}

void TabControls::Start() {
    Engine::Ref<TabControls> self(this);
    for (size_t i = 0; i < Tabs.size(); ++i) {
        AbstractTab* tab = Tabs[i].Get();
        if (!tab) continue;
        // The listener holds a Ref, so a click that arrives after these controls are destroyed
        // does nothing.
        if (Engine::CallbackList<>* click = tab->OnClick())
            click->AddListener([self, i] {
                if (TabControls* c = self.Get()) c->OnClick(static_cast<int>(i));
            });
    }
    for (auto& t : Tabs)
        if (AbstractTab* tab = t.Get()) tab->Deactivate(false, 0);
    if (Tab(DefaultIndex)) ActivateWithContent(DefaultIndex, 0, false);
}

void TabControls::ActivateWithContent(int tabIndex, int direction, bool transition) {
    AbstractTab* tab = Tab(tabIndex);
    if (!tab) return;
    tab->Activate(transition, direction);
    // -1 means nothing was opened yet, so the first activation raises OnOpen alone. Both events go
    // out before the fields below change: a listener that calls CurrentTabIndex() still gets the
    // previous position.
    if (m_CurrentTabIndex != -1) OnClose.Raise(m_CurrentTabIndex);
    OnOpen.Raise(tabIndex);
    m_CurrentTabIndex = tabIndex;
    m_CurrentIndex = tab->Index;
}

void TabControls::OnClick(int tabIndex) {
    AbstractTab* clicked = Tab(tabIndex);
    if (!clicked || tabIndex == m_CurrentTabIndex) return;
    // Going from Index 0 to Index 2 gives 2: the old content leaves to the left, and the new one,
    // given -2, comes in from the right.
    const int direction = clicked->Index - m_CurrentIndex;
    // The clicked tab is deactivated too, so its activation must come after this loop to have the
    // last word.
    for (auto& t : Tabs)
        if (AbstractTab* tab = t.Get()) tab->Deactivate(true, direction);
    ActivateWithContent(tabIndex, -direction, true);
}

void TabControls::SwipeLeft() {
    if (m_CurrentTabIndex + 1 < static_cast<int>(Tabs.size())) OnClick(m_CurrentTabIndex + 1);
}

void TabControls::SwipeRight() {
    if (m_CurrentTabIndex > 0) OnClick(m_CurrentTabIndex - 1);
}

}  // namespace Kestrune::Tabs
