/*
 * Plays the purchase effect for registered shop entries and keeps the bomb record of the save
 * state up to date. Register ties an entry's OnPurchase event to OnItemPurchased.
 */
#include "game/inventory/InventoryManager.h"

#include <algorithm>
#include <climits>

#include "game/battle/Bomb.h"
#include "game/common/Constants.h"
#include "game/inventory/InventoryItemUI.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Inventory {

void InventoryManager::OnItemPurchased(Engine::Vec3 entryWorldPosition) {
    // Moved first, because the effect is created under this object and should start at the entry.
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
    Engine::Ref<InventoryManager> self(this);
    // The subscription is stored beside the entry's handle, so both are dropped together once the
    // entry is gone.
    m_Registered.push_back({Engine::Ref<InventoryItemUI>(&item), item.OnPurchase.Subscribe([self](InventoryItemUI* entry) {
                                InventoryManager* manager = self.Get();
                                if (manager && entry) manager->OnItemPurchased(entry->GetTransform().Position());
                            })});
}

// Changes the save state in memory only. A price of 3,000,000,000 is stored as 2,147,483,647
// instead of turning negative in the cast.
void InventoryManager::UpdateBombInventory(int count, uint32_t bombUnitPrice) {
    // A price beyond what the record's int holds is kept at the largest it can hold.
    const int cost = static_cast<int>(std::min<uint32_t>(bombUnitPrice, INT_MAX));
    auto& items = DataPersistence::SaveData::State().Inventory;
    auto it = std::find_if(items.begin(), items.end(),
                           [](const InventoryItem& item) { return item.Class == Constants::ItemClassBomb; });
    if (it != items.end()) {
        it->Count = count;
        it->Cost = cost;
        return;
    }
    items.push_back(Bomb::Create(count, cost));
}

}  // namespace Kestrune::Inventory
