#pragma once
#include <optional>
#include <string>

#include "game/backend/UserTitleInfo.h"

namespace Kestrune::PlayFab {

// The account block of a login's combined-info answer.
struct UserAccountInfo {
    std::string PlayFabId;
    std::string Created;
    std::optional<UserTitleInfo> TitleInfo;

    bool operator==(const UserAccountInfo&) const = default;
};

}  // namespace Kestrune::PlayFab
