#pragma once
#include <optional>
#include <string>

namespace Kestrune::PlayFab {

// The account's data for this title.
struct UserTitleInfo {
    std::optional<std::string> DisplayName;
    std::string Created;
    std::string LastLogin;

    bool operator==(const UserTitleInfo&) const = default;
};

}  // namespace Kestrune::PlayFab
