#pragma once
#include <filesystem>
#include <string>

#include "game/common/Constants.h"
#include "game/inventory/DesignLoader.h"
#include "game/inventory/DesignManager.h"
#include "game/inventory/BoardSettingsScriptable.h"
#include "game/persistence/GameState.h"

namespace Kestrune::Managers {

struct BoardDesigns {
    using Settings = Scriptables::BoardSettingsScriptable;
    static constexpr const char* Folder = "Boards";
    static constexpr const char* DefaultId = Constants::DefaultBoardId;
    static auto Load(const std::filesystem::path& folder) { return Inventory::DesignLoader::LoadBoards(folder); }
    static std::string& ActiveId(DataPersistence::GameState& state) { return state.ActiveBoardId; }
};

// The board designs (folder "Boards" of the assets) and the active one, kept in the save record.
class BoardManager : public DesignManager<BoardDesigns> {
public:
    static void SetBoardId(const std::string& id) { SetActiveId(id); }
    // The active design id, "board_design_0" while none is stored.
    static std::string GetBoardId() { return GetActiveId(); }
};

}  // namespace Kestrune::Managers
