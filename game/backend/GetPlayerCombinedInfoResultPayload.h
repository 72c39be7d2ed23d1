#pragma once
#include <optional>

#include "game/backend/UserAccountInfo.h"

namespace Kestrune::PlayFab {

// What a login brings back besides the ticket; only the account block is asked for.
struct GetPlayerCombinedInfoResultPayload {
    std::optional<UserAccountInfo> AccountInfo;

    bool operator==(const GetPlayerCombinedInfoResultPayload&) const = default;
};

}  // namespace Kestrune::PlayFab
