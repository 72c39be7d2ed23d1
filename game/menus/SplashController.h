#pragma once
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/auth/AuthenticationManager.h"

namespace Kestrune {
class FirebaseInit;
class Popup;
}  // namespace Kestrune

namespace Kestrune::Auth {

// The entry screen: starts the services, asks the store whether a newer version exists, tries
// the silent sign-in with the remembered provider and goes on to Start (signed in, cloud data
// loaded) or Login.
class SplashController : public AuthenticationManager {
public:
    Engine::Ref<Popup> UpdateAvailablePopup;
    // The tracking-consent popup of other platforms; never opened here.
    Engine::Ref<Popup> ATTransparencyPopup;
    Engine::Ref<Kestrune::FirebaseInit> FirebaseInit;

    static constexpr int TargetFrameRate = 60;
    // The wait before the silent sign-in: without the update check, and after it.
    static constexpr float WaitMin = 4, WaitMax = 5;
    static constexpr float AfterCheckMin = 1, AfterCheckMax = 2;

    // The update popup's buttons.
    void OpenStoreStore();
    void Skip();
    void RequestAuthorizationTracking();

    // The creation sequence has finished (the adapters and the local progress exist).
    bool IsPrepared() const { return m_Prepared; }
    // Continue has begun (the silent sign-in is running or done).
    bool IsContinuing() const { return m_Continuing; }

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Task<void> Prepare();
    Engine::Task<void> CheckForUpdate();
    Engine::Task<void> ContinueAfter(float seconds);
    Engine::Task<void> Continue();
    Engine::Task<bool> IsLoggedInWithRecoverable();

    bool m_Prepared = false;
    bool m_Continuing = false;
};

}  // namespace Kestrune::Auth
