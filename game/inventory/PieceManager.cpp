/*
 * Loads the piece designs once, on first request, and keeps the active design's id in the save
 * record, with a default id as the fallback.
 */
#include "game/inventory/PieceManager.h"

#include "game/common/Constants.h"
#include "game/inventory/AssetFolder.h"
#include "game/inventory/DesignLoader.h"
#include "game/persistence/SaveData.h"

namespace Kestrune::Managers {

using DataPersistence::SaveData;

// The flag marks the load as done, not the list's size, so a folder that yields no designs is not
// read again on the next call.
const PieceManager::List& PieceManager::Get() {
    if (!m_Loaded) {
        m_Pieces = Inventory::DesignLoader::LoadPieces(Inventory::AssetFolder::Designs("Pieces"));
        m_Loaded = true;
    }
    return m_Pieces;
}

void PieceManager::SetPieceId(const std::string& id) {
    SaveData::State().ActivePieceId = id;
    SaveData::SaveLocal();
}

std::string PieceManager::GetPieceId() {
    // Tools and tests may ask before any record is loaded.
    if (!SaveData::HasState()) return Constants::DefaultPieceId;
    const std::string& id = SaveData::State().ActivePieceId;
    return id.empty() ? std::string(Constants::DefaultPieceId) : id;
}

void PieceManager::Unload() {
    m_Pieces.clear();
    m_Loaded = false;
}

}  // namespace Kestrune::Managers
