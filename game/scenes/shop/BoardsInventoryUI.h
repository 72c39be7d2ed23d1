/*
 * Fits the shared design list to boards: the kind struct supplies the class filter, the design
 * source and the storage key, and the list supplies the template its entries are made from.
 */
#pragma once
#include <string>

#include "game/common/Constants.h"
#include "game/inventory/BoardManager.h"
#include "game/scenes/shop/DesignInventoryUI.h"

namespace Kestrune::Inventory {

struct BoardsInventoryKind {
    using Manager = Managers::BoardManager;
    static constexpr const char* ItemClass = Constants::ItemClassBoard;
    static constexpr const char* UserDataKey = Constants::UserDataActiveBoardKey;
    // Called from the list's OnActivate, after the other entries have been switched off.
    static void SetActiveId(const std::string& id) { Managers::BoardManager::SetBoardId(id); }
};

// The board designs of the catalogue.
class BoardsInventoryUI : public DesignInventoryUI<BoardsInventoryKind> {
public:
    Engine::ObjectTemplate BoardItemPrefab;
    static const Entries& BoardItems() { return Items(); }
    const Engine::ObjectTemplate& EntryTemplate() const override { return BoardItemPrefab; }
};

}  // namespace Kestrune::Inventory
