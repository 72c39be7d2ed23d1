#pragma once
#include "engine/async/Task.h"
#include "game/auth/AuthenticationManager.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/SettingButtonUI.h"

namespace Kestrune {

class Popup;

// The settings: music, sounds and vibration switches, and outside a match the account actions
// and the links to the game's pages. It keeps no state of its own: the switches show the stored
// settings each time, the account entries the sign-in state. Every change of account ends by
// reloading the splash, which signs the player in again from the new state.
class SettingsPopup : public Auth::AuthenticationManager {
public:
    Engine::Ref<UI::SettingButtonUI> MusicButton;
    Engine::Ref<UI::SettingButtonUI> SoundButton;
    Engine::Ref<UI::SettingButtonUI> VibrationsButton;
    Engine::Ref<Engine::Text> SignInWithAppleText;
    Engine::Ref<Engine::Button> SignInWithAppleButton;
    Engine::Ref<Engine::Text> SignInWithGoogleText;
    Engine::Ref<Engine::Button> SignInWithGoogleButton;
    Engine::Ref<Popup> ConfirmPopup;
    Engine::Ref<Engine::Text> FBLoginButtonText;
    Engine::Ref<Engine::GameObject> NetworkError;
    Engine::Ref<Engine::GameObject> FullScreenLoading;
    Engine::Ref<Engine::GameObject> LoginError;
    // The match speed's button caption ("Normal" / "Fast"); none in the match's own settings.
    Engine::Ref<Engine::Text> MatchSpeedText;

    void ToggleMusic();
    void ToggleSounds();
    void ToggleVibrations();
    // Normal and Fast in turn; kept at once, and taken by the next match against bots.
    void ToggleMatchSpeed();

    // Facebook / Google Play Games: connect, or (when signed in with it) ask to sign out.
    void ToggleFacebook();
    void ToggleGoogle();
    void ToggleApple();  // no Apple sign-in on this platform
    // The confirm button of ConfirmPopup: every provider signs out, then the splash.
    void ConfirmLogout();
    // Asks the backend to delete the account, then signs out as ConfirmLogout does.
    void DeleteAccount();

    // The waits of the account changes (seconds).
    static constexpr float LogoutDelayMin = 1, LogoutDelayMax = 2, SplashDelay = 2, DeleteDelay = 5;

    // Shows the account entries for the current sign-in state.
    void ShowAccount();

    void OpenFacebookUrl();
    void OpenInstagramUrl();
    void OpenYoutubeUrl();
    void OpenPrivacyUrl();

    // An account action found no network since the flag was last cleared (the no-network
    // overlay then covers the settings).
    bool NetworkWanted() const { return m_NetworkWanted; }
    void ClearNetworkWanted() { m_NetworkWanted = false; }

    // Shows every switch in its stored state.
    void ShowSwitches();

protected:
    void OnEnable() override;
    void Start() override;

private:
    bool m_NetworkWanted = false;
    using LinkOperation = Engine::Task<bool> (*)();
    Engine::Task<void> Link(bool signedIn, LinkOperation link);
    Engine::Task<void> SignOut(double delay);
    Engine::Task<void> Delete();
    static Engine::Task<bool> LinkFacebook();
    static Engine::Task<bool> LinkGoogle();
};

}  // namespace Kestrune
