#pragma once
#include <string>

namespace Kestrune::PlayFab {

// One key of the player's key-value data.
struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;  // ISO 8601 text
    std::string Permission;   // "Private" or "Public"

    bool operator==(const UserDataRecord&) const = default;
};

}  // namespace Kestrune::PlayFab
