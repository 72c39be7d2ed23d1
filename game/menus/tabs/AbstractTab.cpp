/*
 * Exposes the tab button's own click list by pointer, null without a button.
 */
#include "game/menus/tabs/AbstractTab.h"

namespace Kestrune::Tabs {

Engine::CallbackList<>* AbstractTab::OnClick() const {
    Engine::Button* b = TabButton.Get();
    return b ? &b->onClick : nullptr;
}

}  // namespace Kestrune::Tabs
