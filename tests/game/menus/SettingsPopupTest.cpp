/*
 * Opens the settings popup from a running match the way a player does, through the menu button,
 * and checks that it holds the three sound and vibration switches without the account and speed
 * entries. Each switch is then tapped twice, and after each tap the stored setting, the switch and
 * the row's icon must agree. The vibration setting is stored before the match starts, so both
 * starting states are covered.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/audio/AudioManager.h"
#include "engine/ui/Image.h"
#include "game/menus/MenuArt.h"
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
    // Searched with true because the test takes the popup before it has been opened; the same
    // object is then used throughout.
    SettingsPopup& Settings() { return *m_Runner->GetEngine().FindObjectOfType<SettingsPopup>(true); }
    // The path is relative to the popup's own object, as in "Content/Music/Switch", so equally
    // named objects elsewhere in the match are not picked up.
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
    // The stored value has the sense of muted: 1 makes the vibration switch show off further down.
    // It is written before StartMatch() so that the match starts with it.
    Engine::PreferenceStore::Current().SetInt(AudioManager::VibrationsKey, 1);
    StartMatch(GameType::WithBot, PlayersCount::Two, GameMode::Classic, PlayerColor::Blue, 3);
    SettingsPopup& s = Settings();
    EXPECT_FALSE(s.FBLoginButtonText) << "no account actions in a match";
    EXPECT_FALSE(s.SignInWithGoogleButton);
    EXPECT_EQ(s.GetGameObject().FindChild("Content/Sign Out"), nullptr);
    EXPECT_EQ(s.GetGameObject().FindChild("Content/Delete Account"), nullptr);
    EXPECT_EQ(s.GetGameObject().FindChild("Content/Match Speed"), nullptr) << "the speed is chosen before a match";

    Engine::GameObject* menuButton = Engine::GameObject::Find("Menu Button");
    ASSERT_NE(menuButton, nullptr);
    TapOn(*menuButton);
    m_Runner->Step();
    TapOn(*Engine::GameObject::Find("Settings"));
    // Covers both the press of the Settings button and the popup's opening, so that IsOpen() and
    // the switches are read once it has settled.
    m_Runner->RunFor(0.7);
    ASSERT_TRUE(s.GetComponent<Popup>()->IsOpen());
    EXPECT_TRUE(s.MusicButton->IsShownOn());
    EXPECT_TRUE(s.SoundButton->IsShownOn());
    EXPECT_FALSE(s.VibrationsButton->IsShownOn()) << "vibration was off";

    // The row's icon follows its switch: whole while on, struck through while off.
    struct Case {
        const char* path;
        const char* icon;
        // Muted is the opposite of what the switch shows: a muted setting has its switch off and
        // its icon struck through.
        bool (*muted)();
        UI::SettingButtonUI* shown;
        Engine::SpritePtr on, off;
    };
    const Case cases[] = {
        {"Content/Music/Switch", "Content/Music/Icon Plate/Icon", AudioManager::IsMusicMuted, s.MusicButton.Get(),
         UI::MenuArt::MusicIcon(), UI::MenuArt::MusicIconOff()},
        {"Content/Sounds/Switch", "Content/Sounds/Icon Plate/Icon", AudioManager::IsSoundsMuted, s.SoundButton.Get(),
         UI::MenuArt::SoundIcon(), UI::MenuArt::SoundIconOff()},
        {"Content/Vibration/Switch", "Content/Vibration/Icon Plate/Icon", AudioManager::IsVibrationsMuted,
         s.VibrationsButton.Get(), UI::MenuArt::VibrationIcon(), UI::MenuArt::VibrationIconOff()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Engine::Image* icon = Object(c.icon).GetComponent<Engine::Image>();
        ASSERT_TRUE(icon);
        // The expectations are written in terms of this value so that they fit either start. Music
        // begins unmuted, so before is false: after one tap it is muted, the switch shows off,
        // which equals before, and the icon is the struck-through one. Vibration begins muted and
        // goes the other way.
        const bool before = c.muted();
        EXPECT_EQ(icon->sprite, before ? c.off : c.on);
        Tap(c.path);
        EXPECT_EQ(c.muted(), !before);
        EXPECT_EQ(c.shown->IsShownOn(), before);
        EXPECT_EQ(icon->sprite, before ? c.on : c.off);
        // The second tap checks the opposite direction and puts the setting back as it was found.
        Tap(c.path);
        EXPECT_EQ(c.muted(), before);
        EXPECT_EQ(c.shown->IsShownOn(), !before);
        EXPECT_EQ(icon->sprite, before ? c.off : c.on);
    }
}

}  // namespace
}  // namespace Kestrune::Testing
