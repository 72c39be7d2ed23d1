#pragma once
#include <vector>

#include "game/backend/ItemInstance.h"

namespace Kestrune::PlayFab {

// The item instances a purchase granted (or topped up, for a consumable already owned).
struct PurchaseItemResult {
    std::vector<ItemInstance> Items;

    bool operator==(const PurchaseItemResult&) const = default;
};

}  // namespace Kestrune::PlayFab
