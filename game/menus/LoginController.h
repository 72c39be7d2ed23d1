#pragma once
#include <optional>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/auth/AuthenticationManager.h"
#include "game/persistence/GameState.h"

namespace Kestrune {
class CloudConflictHandler;
}

namespace Kestrune::Auth {

// The login screen: guest, Facebook and Google Play Games sign-in for a player without a
// remembered sign-in, then the cloud data and the start screen. The device's progress is kept
// until a sign-in has succeeded: a failed or offline attempt loses nothing. When the account
// signed in to already holds progress and the device holds progress of its own, the player
// chooses which to keep (ConflictHandler).
class LoginController : public AuthenticationManager {
public:
    Engine::Ref<Engine::GameObject> NetworkErrorMessage;
    Engine::Ref<Engine::GameObject> LoginFailedMessage;
    // The player closed the provider's prompt, or pressed Cancel while signing in.
    Engine::Ref<Engine::GameObject> CancelledMessage;
    Engine::Ref<Engine::GameObject> Content;
    Engine::Ref<Engine::GameObject> Loading;
    Engine::Ref<Engine::GameObject> Buttons;
    Engine::Ref<Engine::GameObject> TryAgainButton;
    Engine::Ref<Engine::GameObject> AppleButton;
    Engine::Ref<Engine::GameObject> GoogleButton;
    // Shown with the network message: the game goes on with the device's progress, unsigned.
    Engine::Ref<Engine::GameObject> PlayOfflineButton;
    Engine::Ref<CloudConflictHandler> ConflictHandler;
    // In place of the buttons while there is no network (its own retry); a remembered player's
    // screen says so with the network message instead.
    Engine::Ref<Engine::GameObject> NetworkAlert;

    void LoginWithGuest();
    void LoginWithFacebook();
    void LoginWithGoogle();
    void LoginWithApple();
    void TryAgain();
    // "Signing in..."'s Cancel: back to the buttons at once; the provider's late answer is dropped.
    void CancelSignIn();
    void PlayOffline();

    bool IsSigningIn() const { return m_SigningIn; }

protected:
    void Awake() override;
    void Start() override;

private:
    enum class Provider { Guest, Facebook, Google };
    Engine::Task<void> SignIn(Provider provider);
    Engine::Task<bool> SignInWith(Provider provider);
    Engine::Task<void> HandleLogin();
    // `local` is the device's record, `cloud` the cloud's with the device's unsettled matches on
    // top; the device's record stays as it was, on disk too, until the player chooses.
    Engine::Task<void> AskWhichProgress(DataPersistence::GameState local, DataPersistence::GameState cloud);
    void HideMessages();
    void ShowNetworkError();
    void SetLoading(bool loading);
    void Failed();

    bool m_SigningIn = false;
    int m_Attempt = 0;  // a Cancel moves on, so the attempt it left ends silently
};

}  // namespace Kestrune::Auth
