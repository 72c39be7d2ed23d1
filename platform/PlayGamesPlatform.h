#pragma once
#include <functional>
#include <string>

namespace Kestrune::Platform {

// The Google Play Games library's sign-in status.
enum class SignInStatus { Success = 0, InternalError = 1, Canceled = 2 };

// The Google Play Games platform's stand-in on this machine, its sign-in prompt and server-side
// access served by the local backend's provider simulator. Like Play Games on a phone it
// remembers the player who signed in on the device (the credential entry "PlayGamesPlayer", so
// it survives a restart); a later silent authentication then succeeds without a prompt. A
// process starts unauthenticated until it authenticates. Callbacks run on the main thread in a
// later frame, at most once each. Main thread only.
class PlayGamesPlatform {
public:
    static void Activate();
    static bool IsActivated();
    static int ActivationCount();

    // Succeeds when the device remembers a player, else Canceled; asks no one.
    static void Authenticate(std::function<void(SignInStatus)> onStatus);
    // The provider's own prompt. One the player leaves open never reports back.
    static void ManuallyAuthenticate(std::function<void(SignInStatus)> onStatus);
    static bool IsAuthenticated();
    // The engine's social-platform flag for the local user: the same sign-in seen through the
    // engine, so it follows IsAuthenticated here.
    static bool LocalUserAuthenticated();

    // A new server authorisation code for the authenticated player; empty when there is none.
    static void RequestServerSideAccess(bool forceRefreshToken, std::function<void(std::string code)> onCode);

    static std::string PlayerId();
    static std::string PlayerDisplayName();
    static int PromptCount();

    static constexpr const char* RememberedPlayerKey = "PlayGamesPlayer";

    // Tests and the process reset: a process that has not activated or authenticated (the
    // remembered player stays on the device).
    static void Reset();
};

}  // namespace Kestrune::Platform
