#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::Platform {

// What a Facebook login prompt reports: an error text, or an access token, or neither (the
// player cancelled).
struct FacebookLoginResult {
    std::string Error;
    std::optional<std::string> AccessToken;
    bool Cancelled = false;
};

// The Facebook client library's stand-in on this machine. Its login prompt and Graph service
// are the local backend's provider simulator; like the library on a phone it remembers the
// signed-in player's access token on the device (in the credential store, so it survives a
// restart). Callbacks run on the main thread in a later frame, at most once each. Main thread.
class FacebookClient {
public:
    using InitComplete = std::function<void()>;
    using HideGame = std::function<void(bool isGameShown)>;

    // Completes in a later frame; `onHideGame` is told whenever the library's prompt covers the
    // game (false) and uncovers it again (true).
    static void Init(InitComplete onInitComplete, HideGame onHideGame);
    static bool IsInitialized();
    // Records an app activation with Facebook.
    static void ActivateApp();
    static int ActivationCount();

    static bool IsLoggedIn();
    static std::string CurrentAccessToken();
    // Shows the login prompt asking for `permissions`. A prompt the player leaves open never
    // reports back.
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const FacebookLoginResult&)> onResult);
    static void LogOut();
    // GET of a Graph path ("/me?fields=name,email") with the current token: an error text, or
    // the raw reply.
    static void Graph(const std::string& path, std::function<void(const std::string& error, const std::string& raw)> onReply);

    // What the last login prompt asked for.
    static const std::vector<std::string>& LastPermissions();
    static int PromptCount();

    // The credential entry of the remembered access token.
    static constexpr const char* AccessTokenKey = "FacebookAccessToken";

    // Tests and the process reset: a library that was never initialised (the token stays on the
    // device, as it would).
    static void Reset();
};

}  // namespace Kestrune::Platform
