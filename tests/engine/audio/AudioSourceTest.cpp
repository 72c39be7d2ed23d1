/*
 * Tests audio sources and clips without a sound device. The fixture swaps a silent backend into
 * the audio service and keeps a pointer to it, so that tests can ask it how many voices play and
 * how loud they are. Sounds advance as the runner steps simulated time. The remaining tests cover
 * loading clips from disk and the backend an engine uses when no device was requested.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/HeadlessRunner.h"

namespace Kestrune::Engine::Testing {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // The runner member is constructed before this body runs, so an engine is already up when the
    // audio service is fetched.
    AudioSourceTest() {
        auto b = std::make_unique<SilentAudioBackend>();
        // The raw pointer is taken before the move. The service owns the backend from then on, so
        // the pointer is good as long as that backend stays installed.
        backend = b.get();
        AudioService::Get().SetBackend(std::move(b));
    }
    AudioSource* MakeSource(AudioClipPtr clip, bool playOnAwake) {
        GameObject* g = GameObject::Create("Speaker");
        // Adding a component to an active object wakes it at once, before clip and playOnAwake are
        // set. Keeping the object inactive delays that until both are in place.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        g->SetActive(true);
        return s;
    }
    HeadlessRunner runner{1};
    SilentAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAndLoopsUntilStopped) {
    AudioClipPtr clip = AudioClip::Generate("beep", 0.5, [](double) { return 0.0f; });
    ASSERT_NEAR(clip->Length(), 0.5, 1e-6);
    AudioSource* s = MakeSource(clip, true);  // plays when it comes to life
    EXPECT_TRUE(s->IsPlaying());
    runner.RunFor(0.6);
    EXPECT_FALSE(s->IsPlaying());
    s->loop = true;
    s->Play();
    // Six times the clip's length, so the sound can still be playing only because it loops.
    runner.RunFor(3);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerAndDisablingSilencesEverything) {
    AudioSource* s = MakeSource(SynthClips::DiceRattle(), false);
    EXPECT_FALSE(s->IsPlaying());
    s->loop = true;
    s->Play();
    s->PlayOneShot(SynthClips::Click());
    s->PlayOneShot(SynthClips::Click(), 0.5f);
    // One looping rattle plus two one-shots: a one-shot replaces neither the main sound nor an
    // earlier one-shot.
    EXPECT_EQ(backend->PlayingCount(), 3u);
    s->GetGameObject().SetActive(false);
    EXPECT_EQ(backend->PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachPlayingSounds) {
    // Five seconds outlast the few frames stepped here, so the voice is still there at each volume
    // check.
    AudioSource* s = MakeSource(AudioClip::Generate("hum", 5, [](double) { return 0.0f; }), false);
    s->volume = 0.8f;
    s->Play();
    runner.Step();
    // The voice id is private to the source; the backend's only voice is ours.
    auto volume = [&] { return backend->VolumeOf(1); };
    EXPECT_NEAR(volume(), 0.8f, 1e-6);
    s->mute = true;
    runner.Step();
    EXPECT_EQ(volume(), 0);
    s->mute = false;
    AudioService::Get().masterVolume = 0.5f;
    runner.Step();
    // The source's volume is multiplied by the master volume: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(volume(), 0.4f, 1e-6);
}

TEST(AudioClipFiles, WavLoadsWithItsLengthAndOtherFilesAreRefused) {
    auto dir = std::filesystem::temp_directory_path() / "kestrune-audio-test";
    std::filesystem::create_directories(dir);
    auto wav = dir / "tone.wav";
    {
        AudioClipPtr made = AudioClip::Generate("tone", 0.25, [](double t) { return float(t); }, 8000);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the clip is loaded. Binary mode prevents newline translation.
        std::ofstream(wav, std::ios::binary).write(reinterpret_cast<const char*>(made->Bytes().data()),
                                                   static_cast<std::streamsize>(made->Bytes().size()));
    }
    std::string error;
    AudioClipPtr loaded = AudioClip::FromFile(wav, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->Name(), "tone");
    EXPECT_NEAR(loaded->Length(), 0.25, 1e-3);
    auto junk = dir / "junk.ogg";
    std::ofstream(junk) << "not a sound";
    EXPECT_EQ(AudioClip::FromFile(junk, &error), nullptr);
    EXPECT_NE(error.find("junk.ogg"), std::string::npos);
    EXPECT_EQ(AudioClip::FromFile(dir / "absent.wav", &error), nullptr);
    // The string still held the junk.ogg message before this call, so finding this name shows that
    // it was rewritten.
    EXPECT_NE(error.find("absent.wav"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing

namespace Kestrune::Engine::Testing {
namespace {

// Tools and tests never touch the sound device: an engine that was not asked for it plays
// into silence, and SDL's audio is never started.
TEST(AudioDevice, AnEngineNotAskedForTheDevicePlaysSilentlyWithoutOpeningIt) {
    // Uses a plain runner instead of the fixture, because the fixture would install the silent
    // backend itself and prove nothing.
    HeadlessRunner runner(3);
    GameObject* g = GameObject::Create("Speaker");
    auto* s = g->AddComponent<AudioSource>();
    s->clip = SynthClips::Click();
    s->Play();
    runner.StepFrames(3);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioService::Get().Backend()), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace Kestrune::Engine::Testing
