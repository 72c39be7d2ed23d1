/*
 * Holds the backend's answer to consuming an item, comparable member by member.
 */
#pragma once
#include <string>

namespace Kestrune::PlayFab {

struct ConsumeItemResult {
    std::string ItemInstanceId;
    int RemainingUses = 0;

    bool operator==(const ConsumeItemResult&) const = default;
};

}  // namespace Kestrune::PlayFab
