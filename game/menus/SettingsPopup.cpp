#include "game/menus/SettingsPopup.h"

#include "game/audio/AudioManager.h"
#include "game/common/Constants.h"
#include "platform/LinkOpener.h"

namespace Kestrune {

using Audio::AudioManager;

namespace {
void Show(const Engine::Ref<UI::SettingButtonUI>& button, bool muted) {
    if (UI::SettingButtonUI* b = button.Get()) b->Show(!muted);
}
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void SettingsPopup::ShowSwitches() {
    Show(MusicButton, AudioManager::IsMusicMuted());
    Show(SoundButton, AudioManager::IsSoundsMuted());
    Show(VibrationsButton, AudioManager::IsVibrationsMuted());
}

void SettingsPopup::OnEnable() {
    // The same popup object may be shown again after a toggle elsewhere (the match's menu).
    ShowSwitches();
}

void SettingsPopup::Start() {
    ShowSwitches();
    SetActive(NetworkError, false);
    SetActive(LoginError, false);
    SetActive(FullScreenLoading, false);
}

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

void SettingsPopup::OpenFacebookUrl() { Platform::LinkOpener::Open(Constants::FacebookUrl()); }
void SettingsPopup::OpenInstagramUrl() { Platform::LinkOpener::Open(Constants::InstagramUrl()); }
void SettingsPopup::OpenYoutubeUrl() { Platform::LinkOpener::Open(Constants::YoutubeUrl()); }
void SettingsPopup::OpenPrivacyUrl() { Platform::LinkOpener::Open(Constants::PrivacyPolicyUrl()); }

}  // namespace Kestrune
