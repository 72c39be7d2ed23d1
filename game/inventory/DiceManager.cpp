/*
 * Loads the dice designs on first use and keeps them until Unload, while the active design's id
 * lives in the save record.
 */
#include "game/inventory/DiceManager.h"

#include "game/common/Constants.h"
#include "game/inventory/AssetFolder.h"
#include "game/inventory/DesignLoader.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Managers {

using DataPersistence::SaveData;

const DiceManager::List& DiceManager::Get() {
    if (!m_Loaded) {
        m_Dices = Inventory::DesignLoader::LoadDices(Inventory::AssetFolder::Designs("Dices"));
        // Set after the load, so a load that throws is tried again by the next Get.
        m_Loaded = true;
    }
    return m_Dices;
}

void DiceManager::SetDiceId(const std::string& id) {
    SaveData::State().ActiveDiceId = id;
    SaveData::SaveLocal();
}

std::string DiceManager::GetDiceId() {
    // Tools and tests may ask before any record is loaded.
    if (!SaveData::HasState()) return Constants::DefaultDiceId;
    const std::string& id = SaveData::State().ActiveDiceId;
    return id.empty() ? std::string(Constants::DefaultDiceId) : id;
}

// Empties the very list that Get hands out by reference; the next Get reads the folder again.
void DiceManager::Unload() {
    m_Dices.clear();
    m_Loaded = false;
}

}  // namespace Kestrune::Managers
