#pragma once
#include "game/common/Constants.h"
#include "game/inventory/InventoryItem.h"

namespace Kestrune {

// A piece's bomb in Battle mode. Only the bomb stock factory lives here so far; the battle
// code completes the class.
class Bomb {
public:
    // The bomb stock record (definition in game/inventory/DefaultItems.cpp).
    static Inventory::InventoryItem Create(int count, int cost = Constants::BombCost);
};

}  // namespace Kestrune
