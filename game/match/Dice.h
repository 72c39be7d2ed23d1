#pragma once
#include "game/inventory/InventoryItem.h"

namespace Kestrune {

// A seat's die. Only the default item factory lives here so far; the match code completes
// the class.
class Dice {
public:
    // The record of the default dice design (definition in game/inventory/DefaultItems.cpp).
    static Inventory::InventoryItem Create();
};

}  // namespace Kestrune
