#pragma once
#include "game/inventory/InventoryItem.h"

namespace Kestrune {

// The board of a match. Only the default item factory lives here so far; the match code
// completes the class.
class Board {
public:
    // The record of the default board design (definition in game/inventory/DefaultItems.cpp).
    static Inventory::InventoryItem Create();
};

}  // namespace Kestrune
