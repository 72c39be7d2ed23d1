#pragma once
#include "game/common/Constants.h"
#include "game/persistence/InventoryItem.h"

namespace Kestrune::DataPersistence {

// The records of the default designs and of the bomb stock, as the backend catalogue and the
// stored records carry them. Board::Create, Piece::Create, Dice::Create and Bomb::Create hand
// these out; the save record builds its first item list from them.
class DefaultItems {
public:
    static Inventory::InventoryItem Board();
    static Inventory::InventoryItem Piece();
    static Inventory::InventoryItem Dice();
    static Inventory::InventoryItem Bomb(int count, int cost = Constants::BombCost);
};

}  // namespace Kestrune::DataPersistence
