#pragma once
#include <filesystem>
#include <string>

#include "game/common/Constants.h"
#include "game/inventory/DesignLoader.h"
#include "game/inventory/DesignManager.h"
#include "game/inventory/PieceSettingsScriptable.h"
#include "game/persistence/GameState.h"

namespace Kestrune::Managers {

struct PieceDesigns {
    using Settings = Scriptables::PieceSettingsScriptable;
    static constexpr const char* Folder = "Pieces";
    static constexpr const char* DefaultId = Constants::DefaultPieceId;
    static auto Load(const std::filesystem::path& folder) { return Inventory::DesignLoader::LoadPieces(folder); }
    static std::string& ActiveId(DataPersistence::GameState& state) { return state.ActivePieceId; }
};

// The piece designs (folder "Pieces" of the assets) and the active one, kept in the save record.
class PieceManager : public DesignManager<PieceDesigns> {
public:
    static void SetPieceId(const std::string& id) { SetActiveId(id); }
    // The active design id, "piece_design_0" while none is stored.
    static std::string GetPieceId() { return GetActiveId(); }
};

}  // namespace Kestrune::Managers
