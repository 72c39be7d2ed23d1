#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/audio/AudioManager.h"
#include "game/menus/SettingsPopup.h"
#include "game/widgets/Popup.h"
#include "game/match/GameFixture.h"

namespace Kestrune::Testing {
namespace {

using Audio::AudioManager;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerColor;
using Enums::PlayersCount;

class MatchSettingsTest : public TestSupport::GameFixture {
protected:
    SettingsPopup& Settings() { return *m_Runner->GetEngine().FindObjectOfType<SettingsPopup>(true); }
    Engine::GameObject& Object(const char* path) {
        Engine::GameObject* g = Settings().GetGameObject().FindChild(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    static void TapOn(Engine::GameObject& g) {
        Engine::Vec3 p = g.GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
    }
    void Tap(const char* path) {
        TapOn(Object(path));
        m_Runner->RunFor(0.3);  // the press animation runs before the action
    }
};

// The match's menu opens the popup with the switches as stored; each switch flips, stores and
// shows its own setting, and nothing else is offered.
TEST_F(MatchSettingsTest, TheMatchMenuOffersTheSoundSwitchesOnly) {
    Engine::PreferenceStore::Current().SetInt(AudioManager::VibrationsKey, 1);
    StartMatch(GameType::WithBot, PlayersCount::Two, GameMode::Classic, PlayerColor::Blue, 3);
    SettingsPopup& s = Settings();
    EXPECT_FALSE(s.FBLoginButtonText) << "no account actions in a match";
    EXPECT_FALSE(s.SignInWithGoogleButton);
    EXPECT_EQ(s.GetGameObject().FindChild("Content/Sign Out"), nullptr);
    EXPECT_EQ(s.GetGameObject().FindChild("Content/Delete Account"), nullptr);

    Engine::GameObject* menuButton = Engine::GameObject::Find("Menu Button");
    ASSERT_NE(menuButton, nullptr);
    TapOn(*menuButton);
    m_Runner->Step();
    TapOn(*Engine::GameObject::Find("Settings"));
    m_Runner->RunFor(0.7);
    ASSERT_TRUE(s.GetComponent<Popup>()->IsOpen());
    EXPECT_TRUE(s.MusicButton->IsShownOn());
    EXPECT_TRUE(s.SoundButton->IsShownOn());
    EXPECT_FALSE(s.VibrationsButton->IsShownOn()) << "vibration was off";

    struct Case {
        const char* path;
        bool (*muted)();
        UI::SettingButtonUI* shown;
    };
    const Case cases[] = {{"Content/Music/Switch", AudioManager::IsMusicMuted, s.MusicButton.Get()},
                          {"Content/Sounds/Switch", AudioManager::IsSoundsMuted, s.SoundButton.Get()},
                          {"Content/Vibration/Switch", AudioManager::IsVibrationsMuted, s.VibrationsButton.Get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const bool before = c.muted();
        Tap(c.path);
        EXPECT_EQ(c.muted(), !before);
        EXPECT_EQ(c.shown->IsShownOn(), before);
        Tap(c.path);
        EXPECT_EQ(c.muted(), before);
        EXPECT_EQ(c.shown->IsShownOn(), !before);
    }
}

}  // namespace
}  // namespace Kestrune::Testing
