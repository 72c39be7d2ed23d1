#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/menus/tabs/AbstractTab.h"

namespace Kestrune::Tabs {

// A row of tabs, one open at a time. A click on a tab's button (or SelectTab) opens it, sliding
// the contents towards the side of the tab that was open; swipes step to the neighbour in the
// list and stop at both ends. The state starts afresh with each scene, at DefaultIndex.
class TabControls : public Engine::Component {
public:
    int DefaultIndex = 0;
    std::vector<Engine::Ref<AbstractTab>> Tabs;

    // The list position of a tab that opens, and of the one that closes.
    Engine::Event<int> OnOpen;
    Engine::Event<int> OnClose;

    void SelectTab(int index) { OnClick(index); }
    void SwipeLeft();
    void SwipeRight();

    int CurrentTabIndex() const { return m_CurrentTabIndex; }
    int CurrentIndex() const { return m_CurrentIndex; }

protected:
    void Start() override;

private:
    void OnClick(int tabIndex);
    void ActivateWithContent(int tabIndex, int direction, bool transition);
    AbstractTab* Tab(int position) const;

    int m_CurrentTabIndex = -1;
    int m_CurrentIndex = -1;
};

}  // namespace Kestrune::Tabs
