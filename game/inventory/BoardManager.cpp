/*
 * Loads the board designs on first request and keeps them in memory, and reads and writes the
 * active board id in the save record. Setting an id saves the record at once.
 */
#include "game/inventory/BoardManager.h"

#include "game/common/Constants.h"
#include "game/inventory/AssetFolder.h"
#include "game/inventory/DesignLoader.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Managers {

using DataPersistence::SaveData;

const BoardManager::List& BoardManager::Get() {
    // The flag, not an empty list, records that loading was done, so a folder that yields no
    // designs isn't read again on every call.
    if (!m_Loaded) {
        m_Boards = Inventory::DesignLoader::LoadBoards(Inventory::AssetFolder::Designs("Boards"));
        m_Loaded = true;
    }
    return m_Boards;
}

void BoardManager::SetBoardId(const std::string& id) {
    SaveData::State().ActiveBoardId = id;
    SaveData::SaveLocal();
}

std::string BoardManager::GetBoardId() {
    // Tools and tests may ask before any record is loaded.
    if (!SaveData::HasState()) return Constants::DefaultBoardId;
    const std::string& id = SaveData::State().ActiveBoardId;
    return id.empty() ? std::string(Constants::DefaultBoardId) : id;
}

void BoardManager::Unload() {
    m_Boards.clear();
    m_Loaded = false;
}

}  // namespace Kestrune::Managers
