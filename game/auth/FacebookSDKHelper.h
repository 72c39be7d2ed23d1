#pragma once
#include <optional>

#include "engine/async/Task.h"
#include "game/auth/ProfileData.h"

namespace Kestrune::Auth {

// The game's wrapper over the Facebook client library. Main thread only.
class FacebookSDKHelper {
public:
    // Initialises the library once per process (later calls only record an app activation);
    // true when it is ready.
    static Engine::Task<bool> InitAsync();
    static bool IsInitialized();
    // The signed-in user's profile ("/me?fields=name,email"); none on a Graph error (reported)
    // or an empty or unreadable reply.
    static Engine::Task<std::optional<ProfileData>> GetProfileAsync();

private:
    // The library's screens cover the game (false) or uncover it (true): the game stands still
    // behind them.
    static void OnHideUnity(bool isGameShown);
};

}  // namespace Kestrune::Auth
