#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/inventory/BoardSettingsScriptable.h"

namespace Kestrune::Managers {

// The board designs (folder "Boards" of the assets) and the active one, kept in the save record.
class BoardManager {
public:
    using List = std::vector<std::shared_ptr<const Scriptables::BoardSettingsScriptable>>;

    // Every board design, loaded on first use and kept for the process, in the folder's stable order.
    static const List& Get();
    // Makes `id` the active design and writes the record.
    static void SetBoardId(const std::string& id);
    // The active design id, "board_design_0" while none is stored. Not checked against the designs.
    static std::string GetBoardId();

    // Forgets the loaded designs; the next Get loads the folder again (tests, tools).
    static void Unload();

private:
    static inline List m_Boards;
    static inline bool m_Loaded = false;
};

}  // namespace Kestrune::Managers
