/*
 * Turns the insufficient-gems event into an open popup while enabled. Its button closes the popup
 * and passes ShopTabIndex to the Tabs callback, which is skipped when unset.
 */
#include "game/match_ui/InsufficientGemsPopup.h"

#include "engine/core/GameObject.h"
#include "game/backend/GlobalEventsManager.h"
#include "game/widgets/Popup.h"

namespace Kestrune {

void InsufficientGemsPopup::Awake() { m_Popup = GetComponent<Popup>(); }

void InsufficientGemsPopup::OnEnable() {
    ListenWhileEnabled(Shop::GlobalEventsManager::OnInsufficientGems().Subscribe([this] {
        if (Popup* p = m_Popup.Get()) p->Open();
    }));
}

void InsufficientGemsPopup::GoToShop() {
    if (Popup* p = m_Popup.Get()) p->Close();
    if (Tabs) Tabs(ShopTabIndex);
}

}  // namespace Kestrune
