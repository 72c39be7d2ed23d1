/*
 * Checks the sound, music and vibration switches from the stored preference to the volume of each
 * voice, along with the music's fade-in and the sounds that match events start. Tests that need
 * sources start a battle first, then find the controllers in its scene and use the sources they
 * own. Volumes are read from the silent back-end, mostly through Level, which steps a frame before
 * reading. The last test swaps in the real mixer and looks at captured samples instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackgroundMusicController.h"
#include "game/match_ui/BombAudioController.h"
#include "game/match_ui/DiceAudioController.h"
#include "game/audio/GameSounds.h"
#include "game/audio/GlobalAudioFXStateController.h"
#include "game/battle/Bomb.h"
#include "game/match/Piece.h"
#include "game/match/GameFixture.h"
#include "MixerCapture.h"

namespace Kestrune::Testing {
namespace {

using namespace Audio;
using Engine::AudioSource;
using Engine::PreferenceStore;
using Enums::GameMode;
using Enums::GameType;
using Enums::PlayerColor;
using Enums::PlayersCount;

class AudioSettingsTest : public TestSupport::GameFixture {
protected:
    void StartBattle() { StartMatch(GameType::WithBot, PlayersCount::Four, GameMode::Battle, PlayerColor::Blue, 5); }
    // The cast to a reference throws if another back-end is installed, so this works only while
    // the silent one is in place.
    Engine::SilentAudioBackend& Backend() {
        return dynamic_cast<Engine::SilentAudioBackend&>(Engine::AudioService::Get().Backend());
    }
    // The search result is used without a null check, so a battle must have been started; the same
    // goes for Dice.
    AudioSource& Music() { return *m_Runner->GetEngine().FindObjectOfType<BackgroundMusicController>()->Source(); }
    AudioSource& Dice() { return *m_Runner->GetEngine().FindObjectOfType<DiceAudioController>()->Source(); }
    // What the back-end was told for a voice after the next frame.
    float Level(const AudioSource& s) {
        // Each call moves the game on by a frame, so two readings in a row come from different
        // frames.
        m_Runner->Step();
        return Backend().VolumeOf(s.Voice());
    }
};

TEST_F(AudioSettingsTest, EachSwitchIsStoredOnDiskAtOnceAndAnnounced) {
    struct Case {
        const char* key;
        void (*toggle)();
        bool (*muted)();
        Engine::Event<bool>& changed;
    };
    const Case cases[] = {{"sounds", AudioManager::ToggleSounds, AudioManager::IsSoundsMuted, AudioManager::OnSoundsStateChange.Of()},
                          {"music", AudioManager::ToggleMusic, AudioManager::IsMusicMuted, AudioManager::OnMusicStateChange.Of()},
                          {"vibrations", AudioManager::ToggleVibrations, AudioManager::IsVibrationsMuted,
                           AudioManager::OnVibrationsStateChange.Of()}};
    // The path comes from the store in use, so the file read below is the one the switches write
    // to.
    const auto file = PreferenceStore::Current().File();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(c.muted()) << "a fresh install has every switch on";
        std::vector<bool> heard;
        auto sub = c.changed.Subscribe([&](bool m) { heard.push_back(m); });
        c.toggle();
        EXPECT_TRUE(c.muted());
        // On disk without anyone saving: a crash right after the tap keeps it.
        auto onDisk = PreferenceStore::ReadFile(file);
        // Guards the lookup below, as at() throws for a missing key. std::get<int> in turn throws
        // if the value was stored as another type.
        ASSERT_TRUE(onDisk.Values.count(c.key));
        EXPECT_EQ(std::get<int>(onDisk.Values.at(c.key)), 1);
        EXPECT_EQ(PreferenceStore(file).GetInt(c.key), 1);
        c.toggle();
        EXPECT_FALSE(c.muted());
        // Switching back on writes 0 and leaves the key in the file.
        EXPECT_EQ(std::get<int>(PreferenceStore::ReadFile(file).Values.at(c.key)), 0);
        // The event carries the new muted state, so true means the switch has just gone off.
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
    // Only the value 1 means off.
    PreferenceStore::Current().SetInt("music", 2);
    EXPECT_FALSE(AudioManager::IsMusicMuted());
}

TEST_F(AudioSettingsTest, MusicFadesInOverASecond) {
    StartBattle();
    AudioSource& music = Music();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_LT(music.volume, 0.1f);
    m_Runner->RunFor(0.5);
    // The wide range pins no exact curve or frame length, only that the fade is well under way at
    // half a second.
    EXPECT_GT(music.volume, 0.3f);
    EXPECT_LT(music.volume, 0.8f);
    // Brings the total to 1.1 s, just past the end of the fade, so rounding in the frame times
    // cannot leave it unfinished.
    m_Runner->RunFor(0.6);
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
}

TEST_F(AudioSettingsTest, TogglesReachSoundsAlreadyPlayingEachOnlyItsOwn) {
    StartBattle();
    // Waits out the fade-in; before it ends, the music's level would be below 1 for a reason that
    // has nothing to do with the switches.
    m_Runner->RunFor(1.1);
    AudioSource& music = Music();
    AudioSource& dice = Dice();
    dice.loop = true;  // keeps sounding through the test
    dice.Play();
    EXPECT_FLOAT_EQ(Level(dice), 1.0f);
    EXPECT_FLOAT_EQ(Level(music), 1.0f);

    AudioManager::ToggleSounds();
    EXPECT_FLOAT_EQ(Level(dice), 0.0f);
    EXPECT_FLOAT_EQ(Level(music), 1.0f) << "the sounds switch leaves the music";
    AudioManager::ToggleMusic();
    EXPECT_FLOAT_EQ(Level(music), 0.0f);
    // Sounds come back while the music is still off, which shows that turning one switch on does
    // not lift the other.
    AudioManager::ToggleSounds();
    EXPECT_FLOAT_EQ(Level(dice), 1.0f);
    EXPECT_FLOAT_EQ(Level(music), 0.0f) << "the music switch is its own";
    AudioManager::ToggleMusic();
    EXPECT_FLOAT_EQ(Level(music), 1.0f);
}

TEST_F(AudioSettingsTest, ASoundMadeAfterMutingIsNotHeard) {
    StartBattle();
    AudioManager::ToggleSounds();
    // Created after the switch was flipped, so it was not there for the announcement and has to
    // take up the current setting by itself.
    Engine::GameObject* late = Engine::GameObject::Create("Late Speaker");
    auto* source = late->AddComponent<AudioSource>();
    source->clip = GameSounds::Pop();
    source->playOnAwake = false;
    source->Play();
    // Read without stepping a frame: the voice must be silent from the moment it starts, not one
    // frame later.
    EXPECT_FLOAT_EQ(Backend().VolumeOf(source->Voice()), 0.0f);
    AudioManager::ToggleSounds();
    // Looping keeps the voice alive through the frame that Level steps.
    source->loop = true;
    source->Play();
    EXPECT_FLOAT_EQ(Level(*source), 1.0f);
}

TEST_F(AudioSettingsTest, RegainingFocusAppliesTheStoredSettingsAgain) {
    StartBattle();
    m_Runner->RunFor(1.1);
    AudioSource& dice = Dice();
    dice.loop = true;
    dice.Play();
    // Changed behind the game's back (another screen wrote the store directly).
    PreferenceStore::Current().SetInt(AudioManager::SoundsKey, 1);
    PreferenceStore::Current().SetInt(AudioManager::MusicKey, 1);
    // Writing to the store directly announces nothing, so the playing voice keeps its level for
    // now.
    EXPECT_FLOAT_EQ(Level(dice), 1.0f);
    Engine::Application::OnFocus.Raise(false);
    EXPECT_FLOAT_EQ(Level(dice), 1.0f) << "losing focus changes nothing";
    // Only the return of focus makes both stored values count, and each 1 then mutes its own
    // group.
    Engine::Application::OnFocus.Raise(true);
    EXPECT_FLOAT_EQ(Level(dice), 0.0f);
    EXPECT_FLOAT_EQ(Level(Music()), 0.0f);
}

TEST_F(AudioSettingsTest, MatchEventsPlayTheirSoundsWhereTheyHappen) {
    StartBattle();
    Engine::Runtime& e = m_Runner->GetEngine();
    auto* bomb = e.FindObjectOfType<BombAudioController>();
    ASSERT_NE(bomb, nullptr);
    AudioSource* bang = bomb->GetComponent<AudioSource>();
    Bomb::OnExplode.Raise({100, 200, 0});
    // Kept so that the first explosion's voice can be told from the second's, which must replace
    // it rather than play over it.
    int first = bang->Voice();
    EXPECT_TRUE(bang->IsPlaying());
    Bomb::OnExplode.Raise({-300, 50, 0});
    EXPECT_NE(bang->Voice(), first) << "the second explosion restarts the sound";
    EXPECT_FALSE(Backend().IsPlaying(first));
    // The controller moves to the latest explosion, so the sound comes from there.
    EXPECT_EQ(bomb->GetTransform().Position().x, -300);
    EXPECT_EQ(bomb->GetTransform().Position().y, 50);

    // Other voices, such as the music, may be playing already, so only the difference counts. No
    // frame passes between the three events, so no voice gets a frame in which to finish.
    size_t before = Backend().PlayingCount();
    Piece::OnPieceMove.Raise({0, 0, 0});
    Piece::OnPieceReset.Raise({0, 0, 0});
    Piece::OnPieceAtEnd.Raise({0, 0, 0});
    EXPECT_EQ(Backend().PlayingCount(), before + 3) << "step, thud and chime layer";
}

// The whole path to the speaker: with sounds off an effect played through the real mixer is
// silence, and with them on it is heard.
TEST_F(AudioSettingsTest, MutedIsSilenceAtTheDevice) {
    for (bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "muted" : "on");
        StartBattle();
        if (muted) AudioManager::ToggleSounds();
        // Voices belong to one back-end: nothing may hold one of the silent back-end's.
        for (AudioSource* s : m_Runner->GetEngine().FindObjectsOfType<AudioSource>()) s->Stop();
        DiskAudio disk;
        Engine::AudioService::Get().SetBackend(std::make_unique<Engine::MixerAudioBackend>());
        disk.NoteFormat();
        Dice().Play();
        m_Runner->Step();
        DiskAudio::WaitForQuiet();
        Engine::AudioService::Get().UseSilentBackend();  // closes the device
        // Read after the device has closed, when nothing more can be added to the capture.
        Heard h = disk.Read();
        // Silence has to be captured silence: with no samples at all, a peak of zero would prove
        // nothing.
        ASSERT_FALSE(h.samples.empty());
        if (muted)
            EXPECT_EQ(h.Peak(), 0.0f);
        else
            EXPECT_GT(h.Peak(), 0.3f);
        // The switch is stored and outlasts the match, so without this the second pass would start
        // muted as well.
        if (muted) AudioManager::ToggleSounds();
    }
}

}  // namespace
}  // namespace Kestrune::Testing
