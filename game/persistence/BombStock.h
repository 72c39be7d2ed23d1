#pragma once
#include <cstdint>
#include <vector>

#include "game/persistence/InventoryItem.h"

namespace Kestrune::DataPersistence {

// The bomb stock inside an item list.
class BombStock {
public:
    // Sets count and unit price of the first "Bomb" record, or appends Bomb.Create(count, price)
    // when there is none. A price beyond what the record's int holds is kept at the largest it can
    // hold.
    static void Set(std::vector<Inventory::InventoryItem>& items, int count, uint32_t unitPrice);
};

}  // namespace Kestrune::DataPersistence
