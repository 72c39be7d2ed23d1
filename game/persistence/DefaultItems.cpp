/*
 * Builds each record afresh and returns it by value; the fields are filled by position, so their
 * order here must follow the declaration of InventoryItem.
 */
#include "game/persistence/DefaultItems.h"

namespace Kestrune::DataPersistence {

using Inventory::InventoryItem;

InventoryItem DefaultItems::Board() {
    return {Constants::DefaultBoardId, "Board 0", 1, 0, Constants::VirtualCurrencyGemsKey, Constants::ItemClassBoard};
}

InventoryItem DefaultItems::Piece() {
    return {Constants::DefaultPieceId, "Piece Design 0", 1, 0, Constants::VirtualCurrencyGemsKey,
            Constants::ItemClassPiece};
}

InventoryItem DefaultItems::Dice() {
    return {Constants::DefaultDiceId, "Dice Design 0", 1, 0, Constants::VirtualCurrencyGemsKey,
            Constants::ItemClassDice};
}

// Count and cost are neighbouring ints, so swapping them would still compile.
InventoryItem DefaultItems::Bomb(int count, int cost) {
    return {Constants::BombItemId, "Bomb", count, cost, Constants::VirtualCurrencyCoinsKey, Constants::ItemClassBomb};
}

}  // namespace Kestrune::DataPersistence
