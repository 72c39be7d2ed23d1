#pragma once
#include <filesystem>
#include <string>

#include "game/common/Constants.h"
#include "game/inventory/DesignLoader.h"
#include "game/inventory/DesignManager.h"
#include "game/inventory/DiceSettingsScriptable.h"
#include "game/persistence/GameState.h"

namespace Kestrune::Managers {

struct DiceDesigns {
    using Settings = Scriptables::DiceSettingsScriptable;
    static constexpr const char* Folder = "Dices";
    static constexpr const char* DefaultId = Constants::DefaultDiceId;
    static auto Load(const std::filesystem::path& folder) { return Inventory::DesignLoader::LoadDices(folder); }
    static std::string& ActiveId(DataPersistence::GameState& state) { return state.ActiveDiceId; }
};

// The dice designs (folder "Dices" of the assets) and the active one, kept in the save record.
class DiceManager : public DesignManager<DiceDesigns> {
public:
    static void SetDiceId(const std::string& id) { SetActiveId(id); }
    // The active design id, "dice_design_0" while none is stored.
    static std::string GetDiceId() { return GetActiveId(); }
};

}  // namespace Kestrune::Managers
