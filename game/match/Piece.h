#pragma once
#include "game/inventory/InventoryItem.h"

namespace Kestrune {

// A piece of a match. Only the default item factory lives here so far; the match code
// completes the class.
class Piece {
public:
    // The record of the default piece design (definition in game/inventory/DefaultItems.cpp).
    static Inventory::InventoryItem Create();
};

}  // namespace Kestrune
