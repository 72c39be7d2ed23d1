/*
 * Answers purchases of registered entries with sound and effect, and passes the bomb stock on to
 * the saved inventory. Register keeps each subscription beside its entry's handle, so both are
 * dropped together.
 */
#include "game/scenes/shop/InventoryManager.h"

#include <algorithm>

#include "game/persistence/BombStock.h"
#include "game/scenes/shop/InventoryItemUI.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Inventory {

void InventoryManager::OnItemPurchased(Engine::Vec3 entryWorldPosition) {
    // Moved first, because the effect is created under this object.
    GetTransform().SetPosition(entryWorldPosition);
    if (Engine::AudioSource* audio = EffectAudio.Get()) audio->Play();
    if (PurchaseEffect) Engine::Runtime::Current().Instantiate(PurchaseEffect, &GetGameObject());
}

void InventoryManager::Register(InventoryItemUI& item) {
    // Entries of lists thrown away meanwhile are forgotten here.
    std::erase_if(m_Registered, [](const Registration& r) { return !r.Item; });
    // A second subscription would play the effect twice for one purchase.
    for (const Registration& r : m_Registered)
        if (r.Item.Get() == &item) return;
    // The callback reaches the manager through a handle and does nothing once it is gone.
    Engine::Ref<InventoryManager> self(this);
    m_Registered.push_back({Engine::Ref<InventoryItemUI>(&item), item.OnPurchase.Subscribe([self](InventoryItemUI* entry) {
                                InventoryManager* manager = self.Get();
                                if (manager && entry) manager->OnItemPurchased(entry->GetTransform().Position());
                            })});
}

void InventoryManager::UpdateBombInventory(int count, uint32_t bombUnitPrice) {
    DataPersistence::BombStock::Set(DataPersistence::SaveData::State().Inventory, count, bombUnitPrice);
}

}  // namespace Kestrune::Inventory
