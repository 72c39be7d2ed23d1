#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/backend/LocalBackend.h"

namespace Kestrune::PlayFab {

// Which backend the game talks to: the address given at start-up (--backend URL), else the
// build's KESTRUNE_BACKEND_URL, else its own local backend started in this process.
class BackendConfig {
public:
    // Configures the client. Returns the local backend when one was started: keep it until the
    // engine has stopped. An empty titleId takes the build's KESTRUNE_TITLE_ID. Throws
    // std::invalid_argument for an address that is not http(s)://HOST[:PORT][/PATH] and
    // std::runtime_error when the local backend cannot start.
    static std::unique_ptr<LocalBackend> Connect(const std::filesystem::path& dataDir,
                                                 const std::string& backendUrl = "",
                                                 const std::string& titleId = "");

    // Points the client at `url` for `titleId`, and tells the reachability check whether the
    // backend is on this machine (then no network is needed).
    static void Configure(const std::string& url, const std::string& titleId);

    static bool IsValidUrl(const std::string& url);
    static bool IsLoopbackUrl(const std::string& url);
};

}  // namespace Kestrune::PlayFab
