#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Kestrune::PlayFab {

// One item of the title's catalogue with its prices per virtual currency.
struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::string CatalogVersion;
    std::string DisplayName;
    std::string Description;
    std::map<std::string, uint32_t> VirtualCurrencyPrices;
    std::optional<uint32_t> UsageCount;  // uses granted per purchase of a consumable

    bool operator==(const CatalogItem&) const = default;
};

}  // namespace Kestrune::PlayFab
