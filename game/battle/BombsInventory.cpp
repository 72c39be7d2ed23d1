/*
 * Keeps the bomb count in the save record rather than in the object. Add and Use compute a new
 * count, clamp it and pass it to Save, which writes the item, stores the record and then tells
 * listeners. Use also reports the spending to the backend, and the local result doesn't wait for
 * the answer. An unlimited stock returns before any of this.
 */
#include "game/battle/BombsInventory.h"

#include <algorithm>
#include <exception>

#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/battle/Bomb.h"
#include "game/common/Constants.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"

namespace Kestrune::Inventory::Bombs {

using DataPersistence::SaveData;

namespace {

// Points into the saved vector, so the pointer must not be kept across anything that adds or
// removes items.
InventoryItem* StoredBombItem() {
    if (!SaveData::HasState()) return nullptr;
    for (InventoryItem& item : SaveData::State().Inventory)
        if (item.Class == Constants::ItemClassBomb) return &item;
    return nullptr;
}

}  // namespace

BombsInventory::BombsInventory(Enums::PlayerId, bool isUnlimited) : m_IsUnlimited(isUnlimited) {}

int BombsInventory::Get() const {
    if (m_IsUnlimited) return Max();
    const InventoryItem* item = StoredBombItem();
    return item ? item->Count : 0;
}

void BombsInventory::Add(int amount) {
    if (m_IsUnlimited) return;
    ClampAndSave(Get() + amount);
}

void BombsInventory::Use(int amount) {
    if (m_IsUnlimited) return;
    ClampAndSave(Get() - amount);
    SyncUsage(amount);
}

// Use(3) on a count of 2 asks for -1 and stores 0.
void BombsInventory::ClampAndSave(int current) { Save(std::clamp(current, Min(), Max())); }

void BombsInventory::Save(int amount) {
    // An unchanged count neither saves nor raises the event, as with Add on a full stock. It also
    // means a missing item is created only for a count above 0.
    if (amount == Get() || !SaveData::HasState()) return;
    InventoryItem* item = StoredBombItem();
    if (!item) {
        SaveData::State().Inventory.push_back(Bomb::Create(0, Constants::BombCost));
        item = &SaveData::State().Inventory.back();
    }
    item->Count = amount;
    SaveData::SaveLocal();
    // Raised after the write, so a listener calling Get reads the new count.
    m_OnCountChanged.Raise(amount);
}

void BombsInventory::SyncUsage(int amount) {
    if (amount <= 0) return;
    try {
        if (!PlayFab::PlayFabApiService::IsClientLoggedIn()) return;
        const auto& result = PlayFab::PlayFabManager::InventoryResult();
        if (!result || !result->Inventory) return;
        for (const PlayFab::ItemInstance& instance : *result->Inventory) {
            if (instance.ItemClass != Constants::ItemClassBomb) continue;
            // The request is on its way once the call returns; its answer changes nothing here:
            // a lost consume leaves the backend higher until its next load wins.
            auto reply = PlayFab::PlayFabApiService::ConsumeItem(instance.ItemInstanceId, amount);
            (void)reply;
            // Only the first bomb instance is charged; going on would consume the amount once per
            // instance.
            return;
        }
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

}  // namespace Kestrune::Inventory::Bombs
