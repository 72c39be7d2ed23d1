#pragma once

namespace Kestrune::PlayFab {

// The backend's answer to a Google Play Games link carries nothing; its presence is the success.
struct LinkGooglePlayGamesServicesAccountResult {
    bool operator==(const LinkGooglePlayGamesServicesAccountResult&) const = default;
};

}  // namespace Kestrune::PlayFab
