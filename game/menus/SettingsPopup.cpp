/*
 * Runs the settings screen: switches that toggle a stored setting and show it, and account actions
 * that run as routines. Linking goes through Link, while logging out and deleting an account both
 * end in SignOut. These routines cover the screen with FullScreenLoading before they wait and
 * finish by loading the splash scene; a link that throws is the exception, and returns the player
 * to the settings with an error.
 */
#include "game/menus/SettingsPopup.h"

#include "engine/async/Delay.h"
#include "engine/async/Routine.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/backend/PlayFabManager.h"
#include "game/common/Constants.h"
#include "game/match/MatchSpeed.h"
#include "game/navigation/SceneLoader.h"
#include "game/widgets/Popup.h"
#include "game/services/Logger.h"
#include "game/services/Utils.h"
#include "platform/DeviceInfo.h"
#include "platform/LinkOpener.h"
#include "game/widgets/SceneObjects.h"

namespace Kestrune {

using Audio::AudioManager;
using UI::SceneObjects;

namespace {
// AudioManager reports mutes while a switch shows what is on, so the flag is turned over: muted
// shows as off.
void Show(const Engine::Ref<UI::SettingButtonUI>& button, bool muted) {
    if (UI::SettingButtonUI* b = button.Get()) b->Show(!muted);
}
}  // namespace

void SettingsPopup::ShowSwitches() {
    Show(MusicButton, AudioManager::IsMusicMuted());
    Show(SoundButton, AudioManager::IsSoundsMuted());
    Show(VibrationsButton, AudioManager::IsVibrationsMuted());
    if (Engine::Text* t = MatchSpeedText.Get()) t->text = MatchSpeed::Name(MatchSpeed::Get());
}

void SettingsPopup::OnEnable() {
    // The same popup object may be shown again after a toggle elsewhere (the match's menu).
    ShowSwitches();
}

void SettingsPopup::Start() {
    ShowSwitches();
    ShowAccount();
    SceneObjects::SetActive(NetworkError, false);
    SceneObjects::SetActive(LoginError, false);
    SceneObjects::SetActive(FullScreenLoading, false);
    // Apple's entry on the iPhone only; Google Play Games everywhere else (this machine stands in
    // for an Android phone, and its provider simulator offers Play Games).
    const bool apple = Platform::DeviceInfo::PlatformName() == "iOS";
    if (Engine::Button* b = SignInWithAppleButton.Get()) b->GetGameObject().SetActive(apple);
    if (Engine::Button* b = SignInWithGoogleButton.Get()) b->GetGameObject().SetActive(!apple);
}

void SettingsPopup::ShowAccount() {
    if (Engine::Text* t = FBLoginButtonText.Get()) t->text = IsLoggedInWithFacebook() ? "Logout" : "Connect";
    if (Engine::Text* t = SignInWithGoogleText.Get())
        t->text = IsLoggedInWithGooglePlayGames() ? "Sign out from GooglePlay" : "Sign in with GooglePlay";
}

// Reduces the link's result to whether it holds a value. Link waits for this answer but does not
// look at it; only an exception counts as a failure there.
Engine::Task<bool> SettingsPopup::LinkFacebook() { co_return (co_await AuthLinkWithFacebook()).has_value(); }
Engine::Task<bool> SettingsPopup::LinkGoogle() { co_return (co_await AuthLinkWithGooglePlayGames()).has_value(); }

// The sign-in state is read at the press and decides whether Link asks to sign out or starts
// linking.
void SettingsPopup::ToggleFacebook() { Engine::StartRoutine(this, Link(IsLoggedInWithFacebook(), &SettingsPopup::LinkFacebook)); }
void SettingsPopup::ToggleGoogle() { Engine::StartRoutine(this, Link(IsLoggedInWithGooglePlayGames(), &SettingsPopup::LinkGoogle)); }
void SettingsPopup::ToggleApple() {}

// Earlier errors are hidden first, so a new attempt shows only its own outcome. Signed in, it just
// opens the confirmation, and the actual sign-out starts in ConfirmLogout.
Engine::Task<void> SettingsPopup::Link(bool signedIn, LinkOperation link) {
    SceneObjects::SetActive(NetworkError, false);
    SceneObjects::SetActive(LoginError, false);
    if (signedIn) {
        // Signing out of one provider signs out of all: it asks first.
        if (Popup* p = ConfirmPopup.Get()) p->Open();
        co_return;
    }
    if (!Utils::IsInternetReachable()) {
        SceneObjects::SetActive(NetworkError, true);
        // Stays set until ClearNetworkWanted is called, even if a later attempt finds a network.
        m_NetworkWanted = true;
        co_return;
    }
    SceneObjects::SetActive(FullScreenLoading, true);
    bool failed = false;
    try {
        // A refused or cancelled link still starts again from the splash, as does a success.
        co_await link();
        SceneLoader::Load(SceneLoader::Scene::Splash);
    } catch (const std::exception& e) {
        Logger::LogException(e);
        failed = true;
    }
    // Only a failure takes the loading cover down; after a success it stays up while the splash
    // loads.
    if (failed) {
        SceneObjects::SetActive(FullScreenLoading, false);
        SceneObjects::SetActive(LoginError, true);
    }
}

// The wait before Logout is drawn between 1 and 2 seconds. With 1.5, Logout runs at 1.5 seconds
// and the splash is loaded 2 seconds later, at 3.5.
void SettingsPopup::ConfirmLogout() {
    const float delay = Engine::Runtime::Current().GetRandom().Range(LogoutDelayMin, LogoutDelayMax);
    Engine::StartRoutine(this, SignOut(delay));
}

// The delay comes before Logout and the fixed SplashDelay after it, so a deletion reaches the
// splash 5 + 2 = 7 seconds after the backend's answer or error.
Engine::Task<void> SettingsPopup::SignOut(double delay) {
    SceneObjects::SetActive(FullScreenLoading, true);
    co_await Engine::Delay(delay);
    Logout();
    co_await Engine::Delay(SplashDelay);
    SceneLoader::Load(SceneLoader::Scene::Splash);
}

// Without a network nothing is started, so the player also stays signed in.
void SettingsPopup::DeleteAccount() {
    if (!Utils::IsInternetReachable()) {
        SceneObjects::SetActive(NetworkError, true);
        m_NetworkWanted = true;
        return;
    }
    SceneObjects::SetActive(NetworkError, false);
    Engine::StartRoutine(this, Delete());
}

Engine::Task<void> SettingsPopup::Delete() {
    SceneObjects::SetActive(FullScreenLoading, true);
    // The exception has to stop here: if it escaped, SignOut below would be skipped and the
    // loading cover would stay on.
    try {
        co_await PlayFab::PlayFabManager::DeleteAccountAsync();
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
    // Whatever the backend answered, the player is signed out: a failed deletion never leaves
    // them signed in to an account they asked to remove.
    co_await SignOut(DeleteDelay);
}

// The switch is drawn from the setting read back after the toggle, not by flipping its own
// picture, so the two cannot drift apart. The sound and vibration toggles work the same way.
void SettingsPopup::ToggleMusic() {
    AudioManager::ToggleMusic();
    Show(MusicButton, AudioManager::IsMusicMuted());
}

void SettingsPopup::ToggleSounds() {
    AudioManager::ToggleSounds();
    Show(SoundButton, AudioManager::IsSoundsMuted());
}

void SettingsPopup::ToggleVibrations() {
    AudioManager::ToggleVibrations();
    Show(VibrationsButton, AudioManager::IsVibrationsMuted());
}

void SettingsPopup::ToggleMatchSpeed() {
    using Speed = MatchSpeed::Speed;
    // Fast goes to Normal and any other value to Fast; ShowSwitches then renews the caption from
    // the stored speed.
    MatchSpeed::Set(MatchSpeed::Get() == Speed::Fast ? Speed::Normal : Speed::Fast);
    ShowSwitches();
}

void SettingsPopup::OpenFacebookUrl() { Platform::LinkOpener::Open(Constants::FacebookUrl()); }
void SettingsPopup::OpenInstagramUrl() { Platform::LinkOpener::Open(Constants::InstagramUrl()); }
void SettingsPopup::OpenYoutubeUrl() { Platform::LinkOpener::Open(Constants::YoutubeUrl()); }
void SettingsPopup::OpenPrivacyUrl() { Platform::LinkOpener::Open(Constants::PrivacyPolicyUrl()); }

}  // namespace Kestrune
