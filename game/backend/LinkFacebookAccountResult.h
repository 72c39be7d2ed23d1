#pragma once

namespace Kestrune::PlayFab {

// The backend's answer to a Facebook link carries nothing; its presence is the success.
struct LinkFacebookAccountResult {
    bool operator==(const LinkFacebookAccountResult&) const = default;
};

}  // namespace Kestrune::PlayFab
