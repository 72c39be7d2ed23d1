/*
 * Subscribes in Awake and unsubscribes in OnDestroy, because the listener captures a raw this
 * pointer that must not outlive the object.
 */
#include "game/scenes/shop/AbstractInventoryUI.h"

#include "game/backend/GlobalEventsManager.h"

namespace Kestrune::Inventory {

void AbstractInventoryUI::Awake() {
    m_LoginSubscription = Shop::GlobalEventsManager::OnLoginStateChanged().Subscribe([this] { OnLoginStateChanged(); });
}

void AbstractInventoryUI::OnDestroy() { m_LoginSubscription.Unsubscribe(); }

}  // namespace Kestrune::Inventory
