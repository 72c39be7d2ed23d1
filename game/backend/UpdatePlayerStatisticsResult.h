#pragma once

namespace Kestrune::PlayFab {

// The backend's answer to a statistics update carries nothing; its presence is the success.
struct UpdatePlayerStatisticsResult {
    bool operator==(const UpdatePlayerStatisticsResult&) const = default;
};

}  // namespace Kestrune::PlayFab
