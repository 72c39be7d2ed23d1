#pragma once
#include <cstdint>

namespace Kestrune::Inventory {

// The inventory screen's manager. So far its static side: the copy of the backend's bomb stock
// into the local item list after each cloud load. The purchase effect and Register arrive with
// the inventory screens.
class InventoryManager {
public:
    // Sets count and unit price of the first "Bomb" record of the save state, or appends
    // Bomb.Create(count, price) when there is none. Writes nothing: the caller saves.
    static void UpdateBombInventory(int count, uint32_t bombUnitPrice);
};

}  // namespace Kestrune::Inventory
