#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/audio/GameSounds.h"
#include "game/audio/SoundSynth.h"
#include "MixerCapture.h"

namespace Kestrune::Testing {
namespace {

using Audio::GameSounds;
using Engine::AudioClipPtr;

Heard Hear(const AudioClipPtr& clip) {
    return RenderThroughMixer([&](Engine::MixerAudioBackend& mixer) { EXPECT_NE(mixer.Play(clip, 1.0f, false), 0); });
}

// Each effect as the player hears it: audible, never clipped, as long as the moment it goes
// with, rising in over a few milliseconds and dying away rather than stopping dead.
TEST(GameSoundsTest, EffectsAreAudibleUnclippedShapedAndOfTheirLength) {
    struct Case {
        const char* name;
        AudioClipPtr (*make)();
        double minSeconds, maxSeconds;  // what is heard, from the first sound to the last
    };
    const Case cases[] = {
        {"die rattle (the roll lasts 0.75 s)", GameSounds::DiceRattle, 0.55, 0.76},
        {"step (a square every 0.26 s)", GameSounds::Step, 0.03, 0.2},
        {"home chime", GameSounds::HomeChime, 0.6, 1.25},
        {"capture thud", GameSounds::CaptureThud, 0.25, 0.65},
        {"explosion", GameSounds::Explosion, 0.7, 1.45},
        {"click (under the 0.2 s press)", GameSounds::Click, 0.02, 0.1},
        {"popup pop (under the 0.5 s opening)", GameSounds::Pop, 0.08, 0.25},
        {"win fanfare", GameSounds::WinFanfare, 1.8, 2.55},
        {"loss jingle", GameSounds::LossJingle, 1.3, 1.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Heard h = Hear(c.make());
        ASSERT_GT(h.rate, 0);
        auto [first, last] = h.Span();
        ASSERT_LT(first, last) << "silent";
        double heard = double(last - first) / h.rate;
        EXPECT_GE(heard, c.minSeconds);
        EXPECT_LE(heard, c.maxSeconds);
        EXPECT_GT(h.Peak(), 0.3f) << "too quiet for a phone speaker";
        EXPECT_EQ(h.FullScaleSamples(), 0u) << "clipped";

        // The envelope in 5 ms frames.
        const size_t frame = size_t(h.rate) / 200;
        std::vector<double> env;
        for (size_t at = first; at < last; at += frame) env.push_back(h.Rms(at, at + frame));
        size_t loudest = std::max_element(env.begin(), env.end()) - env.begin();
        double top = env[loudest];
        EXPECT_LT(h.Rms(first, first + size_t(h.rate) / 2000), 0.7 * top) << "starts at full level (a click)";
        double tail = env.back();
        EXPECT_LT(tail, 0.2 * top) << "stops dead instead of dying away";
        // Not a held tone: the level moves a good deal over the sound.
        double low = *std::min_element(env.begin() + loudest, env.end());
        EXPECT_LT(low, 0.3 * top);
    }
}

// The tunes loop for exactly their bars, and every lead note sounds on its beat at its pitch:
// more energy there than a quarter tone above or below.
TEST(GameSoundsTest, TunesAreInTuneAndInTime) {
    struct Case {
        const char* name;
        const Audio::MusicScore& score;
        AudioClipPtr clip;
    };
    const Case cases[] = {{"menu", GameSounds::MenuScore(), GameSounds::MenuMusic()},
                          {"match", GameSounds::MatchScore(), GameSounds::MatchMusic()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.clip->Length(), c.score.LoopSeconds(), 1.0 / 44100 + 1e-9);
        EXPECT_GE(c.score.LoopSeconds(), 8.0);
        EXPECT_LE(c.score.LoopSeconds(), 25.0);
        Heard h = Hear(c.clip);
        auto [first, last] = h.Span(1e-4f);
        ASSERT_LT(first, last);
        EXPECT_NEAR(double(last - first) / h.rate, c.score.LoopSeconds(), 0.02);
        EXPECT_EQ(h.FullScaleSamples(), 0u);
        EXPECT_GT(h.Peak(), 0.3f);
        // Music sits under the effects.
        EXPECT_LT(h.Peak(), 0.75f);

        int leads = 0;
        for (const auto& n : c.score.Notes) {
            if (n.Voice != Audio::MusicScore::Part::Lead) continue;
            ++leads;
            SCOPED_TRACE("lead note at beat " + std::to_string(n.Beat));
            size_t from = first + size_t((n.Beat * c.score.SecondsPerBeat() + 0.01) * h.rate);
            size_t count = size_t(std::max(0.22, n.Beats * c.score.SecondsPerBeat() - 0.02) * h.rate);
            double hz = Audio::SoundSynth::MidiToHz(n.Midi);
            double on = h.PowerAt(hz, from, count);
            EXPECT_GT(on, 2 * h.PowerAt(hz * std::pow(2.0, 0.5 / 12), from, count));
            EXPECT_GT(on, 2 * h.PowerAt(hz * std::pow(2.0, -0.5 / 12), from, count));
        }
        EXPECT_GT(leads, 16);
    }
}

// The loop joins without a jump: the end runs into the start as smoothly as inside the tune.
TEST(GameSoundsTest, TheLoopJoinsSmoothly) {
    for (const AudioClipPtr& clip : {GameSounds::MenuMusic(), GameSounds::MatchMusic()}) {
        // Two passes through the mixer's own looping.
        Heard h = RenderThroughMixer([&](Engine::MixerAudioBackend&) { EXPECT_GE(Mix_PlayChannel(-1, clip->Chunk(), 1), 0); });
        auto [first, last] = h.Span(1e-4f);
        size_t seam = first + size_t(clip->Length() * h.rate);
        ASSERT_LT(seam + 10, last) << "did not play past the end of the first pass";
        float jump = std::abs(h.samples[seam] - h.samples[seam - 1]);
        float typical = 0;
        for (size_t i = first + 1; i < seam; ++i) typical = std::max(typical, std::abs(h.samples[i] - h.samples[i - 1]));
        EXPECT_LE(jump, typical);
    }
}

}  // namespace
}  // namespace Kestrune::Testing
