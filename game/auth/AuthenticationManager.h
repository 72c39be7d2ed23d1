#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "game/auth/AuthResult.h"
#include "game/backend/LinkFacebookAccountResult.h"
#include "game/backend/LinkGooglePlayGamesServicesAccountResult.h"
#include "game/backend/LoginResult.h"

namespace Kestrune::Auth::Adapters {
class IAuthAdapter;
class IUpdatableAuthAdapter;
}  // namespace Kestrune::Auth::Adapters

namespace Kestrune::Auth {

// Base of every screen that signs the player in or out: turns a provider's identity into a
// signed-in backend account, completes the display name, tells the push service who the player
// is and announces every change of sign-in state (GlobalEventsManager::OnLoginStateChanged).
// The adapters are process-wide, made by the first such component that comes to life; which
// provider the player uses is read from them each time, never stored here. Facebook, Apple and
// Google Play Games sign-ins are recoverable (repeated silently at the next start); a guest is
// never "logged in" for IsLoggedIn. Operations that fail unexpectedly report the failure and
// yield none or false without raising the event. Main thread only.
class AuthenticationManager : public Engine::Component {
public:
    // The backend account id of the last silent sign-in (ContinueWithRecoverableLogin); empty
    // until then.
    static const std::string& PlayFabId();

    // The adapters in registration order: Facebook, Apple, guest, Google Play Games (empty
    // before the first component came to life).
    static const std::vector<Adapters::IAuthAdapter*>& Adapters();

protected:
    // The creation hook: Init. A derived screen that overrides it calls it itself.
    void Awake() override;
    // Drives the updatable adapters while an Apple sign-in runs.
    void Update() override;

    static void Init();

    static bool IsLoggedIn();
    static bool IsLoggedInWithFacebook();
    static bool IsLoggedInWithApple();
    static bool IsLoggedInWithGuest();
    static bool IsLoggedInWithGooglePlayGames();

    // The silent sign-in with the remembered provider (Facebook before Apple before Google Play
    // Games), then, when asked, the cloud data; true when both succeeded.
    // A member: an Apple sign-in drives this component's per-frame hook while it runs.
    Engine::Task<bool> ContinueWithRecoverableLogin(bool loadDataFromCloud = true);
    static Engine::Task<std::optional<AuthResponse>> AuthLoginAsGuest();
    static Engine::Task<std::optional<PlayFab::LoginResult>> AuthLoginWithFacebook();
    static Engine::Task<std::optional<PlayFab::LinkFacebookAccountResult>> AuthLinkWithFacebook();
    Engine::Task<std::optional<PlayFab::LoginResult>> AuthLoginWithApple();
    static Engine::Task<bool> AuthLinkWithApple();
    static Engine::Task<std::optional<PlayFab::LoginResult>> AuthLoginWithGooglePlayGames();
    static Engine::Task<std::optional<AuthResponse>> AuthLinkWithGooglePlayGames();
    // Every signed-in provider signs out, the stored progress record goes, the event is raised.
    // The caller then reloads the splash scene.
    static void Logout();
    static void InvokeOnLoginStateChanged();
    // The screen's Cancel while a sign-in waits: the provider's answer to it, when it comes, is
    // dropped (no backend sign-in, no state event).
    static void CancelSignIn();
    // The last sign-in or link ended because the player cancelled (at the prompt or the screen).
    static bool LastSignInCancelled();

private:
    static int BeginAttempt();
    static bool Dropped(Adapters::IAuthAdapter* adapter, const AuthResult& answer, int attempt);
    static std::string GetDisplayName(const std::optional<PlayFab::LoginResult>& result);
    static Engine::Task<void> FinalizeRecoverableLogin(std::string displayName, const std::string& id);
    static Engine::Task<std::optional<PlayFab::LoginResult>> LoginWithFacebook();
    static Engine::Task<std::optional<PlayFab::LoginResult>> LoginWithApple();
    static Engine::Task<std::optional<PlayFab::LinkFacebookAccountResult>> LinkWithFacebook();
    static Engine::Task<std::optional<PlayFab::LoginResult>> LoginWithGooglePlayGames();
    static Engine::Task<std::optional<AuthResponse>> LinkWithGooglePlayGames();

    struct AdapterSet;
    static AdapterSet& State();
    static AdapterSet& Ready();

    bool m_CheckForUpdates = false;
};

}  // namespace Kestrune::Auth
