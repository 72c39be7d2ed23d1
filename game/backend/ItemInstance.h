#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Kestrune::PlayFab {

// One item the player owns on the backend. A consumable (the bomb stock) carries its remaining
// uses; a design has none.
struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string ItemClass;
    std::string DisplayName;
    std::string CatalogVersion;
    std::string PurchaseDate;  // ISO 8601 text as the backend sends it
    std::optional<int> RemainingUses;
    uint32_t UnitPrice = 0;
    std::string UnitCurrency;

    bool operator==(const ItemInstance&) const = default;
};

}  // namespace Kestrune::PlayFab
