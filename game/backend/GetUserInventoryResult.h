#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/ItemInstance.h"

namespace Kestrune::PlayFab {

// The player's owned items and balances. Either part may be missing from an answer; readers
// treat a missing part as none, not as empty.
struct GetUserInventoryResult {
    std::optional<std::vector<ItemInstance>> Inventory;
    std::optional<std::map<std::string, int>> VirtualCurrency;

    bool operator==(const GetUserInventoryResult&) const = default;
};

}  // namespace Kestrune::PlayFab
