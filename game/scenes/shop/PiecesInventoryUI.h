/*
 * Fits the shared design list to pieces: a kind struct supplies manager, item class, user data key
 * and activation call, and the class adds the entry template.
 */
#pragma once
#include <string>

#include "game/common/Constants.h"
#include "game/scenes/shop/DesignInventoryUI.h"
#include "game/inventory/PieceManager.h"

namespace Kestrune::Inventory {

// Keeps the member names of DicesInventoryKind, as both are arguments of the same template.
struct PiecesInventoryKind {
    using Manager = Managers::PieceManager;
    static constexpr const char* ItemClass = Constants::ItemClassPiece;
    static constexpr const char* UserDataKey = Constants::UserDataActivePieceKey;
    static void SetActiveId(const std::string& id) { Managers::PieceManager::SetPieceId(id); }
};

// The piece designs of the catalogue.
class PiecesInventoryUI : public DesignInventoryUI<PiecesInventoryKind> {
public:
    Engine::ObjectTemplate PiecePrefab;
    static const Entries& Pieces() { return Items(); }
    const Engine::ObjectTemplate& EntryTemplate() const override { return PiecePrefab; }
};

}  // namespace Kestrune::Inventory
