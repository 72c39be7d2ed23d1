#pragma once
#include <optional>
#include <string>

#include "game/backend/GetPlayerCombinedInfoResultPayload.h"

namespace Kestrune::PlayFab {

// The answer to every login. SessionTicket is a credential: never log or show it.
struct LoginResult {
    std::string PlayFabId;
    std::string SessionTicket;
    bool NewlyCreated = false;
    std::optional<std::string> LastLoginTime;
    std::optional<GetPlayerCombinedInfoResultPayload> InfoResultPayload;

    bool operator==(const LoginResult&) const = default;
};

}  // namespace Kestrune::PlayFab
