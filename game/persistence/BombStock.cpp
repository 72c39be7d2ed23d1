/*
 * Writes a bomb count and price into a caller's item list, leaving the id, name and currency of a
 * record already there as they were.
 */
#include "game/persistence/BombStock.h"

#include <algorithm>
#include <climits>

#include "game/common/Constants.h"
#include "game/persistence/DefaultItems.h"

namespace Kestrune::DataPersistence {

using Inventory::InventoryItem;

void BombStock::Set(std::vector<InventoryItem>& items, int count, uint32_t unitPrice) {
    // A price of 3000000000 becomes 2147483647 instead of wrapping to a negative cost.
    const int cost = static_cast<int>(std::min<uint32_t>(unitPrice, INT_MAX));
    auto it = std::find_if(items.begin(), items.end(),
                           [](const InventoryItem& item) { return item.Class == Constants::ItemClassBomb; });
    if (it != items.end()) {
        it->Count = count;
        it->Cost = cost;
        return;
    }
    items.push_back(DefaultItems::Bomb(count, cost));
}

}  // namespace Kestrune::DataPersistence
