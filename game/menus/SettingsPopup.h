#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/SettingButtonUI.h"

namespace Kestrune {

class Popup;

// The settings: music, sounds and vibration switches, and outside a match the account actions
// and the links to the game's pages. It keeps no state of its own: the switches show the stored
// settings each time.
class SettingsPopup : public Engine::Component {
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

    void ToggleMusic();
    void ToggleSounds();
    void ToggleVibrations();

    void OpenFacebookUrl();
    void OpenInstagramUrl();
    void OpenYoutubeUrl();
    void OpenPrivacyUrl();

    // Shows every switch in its stored state.
    void ShowSwitches();

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace Kestrune
