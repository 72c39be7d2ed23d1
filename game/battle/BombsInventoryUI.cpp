/*
 * Fills the shop's bomb section with a freshly made product entry. Signed out, it spawns the entry
 * at once; signed in, it goes through Refresh, now if the data is loaded and again on each load
 * event. Spawn only adds, so both paths call Clear first to keep a single entry.
 */
#include "game/battle/BombsInventoryUI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/backend/PlayFabApiService.h"
#include "game/backend/PlayFabManager.h"
#include "game/battle/BombProductUI.h"
#include "game/common/Constants.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Inventory::Bombs {

using PlayFab::PlayFabManager;

BombProductUI* BombsInventoryUI::Product() const {
    // An entry may have been destroyed elsewhere, so dead references are passed over.
    for (const auto& ref : m_SpawnedBombs)
        if (Engine::GameObject* g = ref.Get())
            if (auto* product = g->GetComponent<BombProductUI>()) return product;
    return nullptr;
}

void BombsInventoryUI::OnEnable() {
    if (!PlayFab::PlayFabApiService::IsClientLoggedIn()) {
        Clear();
        Spawn();
        return;
    }
    // Data that is already loaded may raise no further event, so the section is filled now; the
    // subscription covers later loads.
    if (PlayFabManager::IsDataLoaded()) Refresh();
    ListenWhileEnabled(PlayFabManager::OnDataLoaded().Subscribe([this] { Refresh(); }));
}

void BombsInventoryUI::Refresh() {
    Clear();
    const auto& items = DataPersistence::SaveData::State().Inventory;
    // If the bomb item is missing from the record, the section stays empty after Clear.
    if (std::any_of(items.begin(), items.end(), [](const auto& i) { return i.Class == Constants::ItemClassBomb; }))
        Spawn();
}

void BombsInventoryUI::Clear() {
    for (const auto& ref : m_SpawnedBombs)
        if (Engine::GameObject* g = ref.Get()) Engine::GameObject::Destroy(g);
    m_SpawnedBombs.clear();
}

void BombsInventoryUI::Spawn() {
    if (!BombProduct) return;
    Engine::GameObject* entry = Engine::Runtime::Current().Instantiate(BombProduct, SpawnContainer.Get());
    if (!entry) return;
    if (auto* rt = entry->GetRectTransform()) rt->SetAnchoredPosition({0, 0});
    m_SpawnedBombs.emplace_back(entry);
}

}  // namespace Kestrune::Inventory::Bombs
