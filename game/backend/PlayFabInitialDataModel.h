#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/backend/CatalogItem.h"
#include "game/backend/GetUserInventoryResult.h"
#include "game/backend/StatisticValue.h"
#include "game/backend/UserDataRecord.h"

namespace Kestrune::PlayFab {

// The answer of the cloud function "loadInitialData": everything the game caches of the cloud
// in one reply. Member names are matched without regard to case, at every level.
struct PlayFabInitialDataModel {
    std::optional<GetUserInventoryResult> Inventory;
    std::optional<std::vector<StatisticValue>> Statistics;
    std::optional<std::vector<CatalogItem>> Catalog;
    std::optional<std::map<std::string, UserDataRecord>> Data;

    // Reads the function result's text: none for "null"; throws ClientJsonError for text that is
    // not JSON or not of this shape.
    static std::optional<PlayFabInitialDataModel> FromJsonText(const std::string& text);

    bool operator==(const PlayFabInitialDataModel&) const = default;
};

}  // namespace Kestrune::PlayFab
