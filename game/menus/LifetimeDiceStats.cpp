/*
 * Hands the profile's lifetime rolls to the view on every enable; without a view nothing happens.
 */
#include "game/menus/LifetimeDiceStats.h"

#include "game/match_ui/DiceCountsView.h"
#include "game/wallet/ProfileManager.h"

namespace Kestrune {

void LifetimeDiceStats::OnEnable() {
    Refresh();
}

void LifetimeDiceStats::Refresh() {
    if (DiceCountsView* view = View.Get()) view->Show(ProfileManager::LifetimeDiceRolls());
}

}  // namespace Kestrune
