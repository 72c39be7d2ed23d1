/*
 * Writes two tunes as note lists and turns them, and a set of short effects, into audio clips
 * through SoundSynth. A tune goes from its score through Render, while an effect writes its voices
 * straight into a synth; both end by normalising and converting to a clip. Each clip getter owns a
 * static slot that Cached fills on the first call. The synth seeds are fixed, so the noise in a
 * sound is the same on every run.
 */
#include "game/audio/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/audio/SoundSynth.h"

namespace Kestrune::Audio {
namespace {
using Part = MusicScore::Part;

// Makes a clip once per process.
Engine::AudioClipPtr Cached(Engine::AudioClipPtr& slot, const std::function<Engine::AudioClipPtr()>& make) {
    // The slot is the caller's static variable, so it outlives the call. Should make return null,
    // the slot stays empty and the next call tries again.
    if (!slot) slot = make();
    return slot;
}

struct Chord {
    int bass;
    int notes[3];
};

// Bars of four beats: the chord of each half bar, with bass, pad and drums laid out around a lead.
void Accompany(MusicScore& s, const std::vector<Chord>& halves, bool drivingBass, bool backbeat) {
    // Each entry covers two beats, so entry 5 starts at beat 10. Sixteen entries fill a 32-beat
    // loop; the list must keep to half the score's Beats or the backing and the loop length part
    // ways.
    for (size_t h = 0; h < halves.size(); ++h) {
        double at = 2.0 * double(h);
        const Chord& c = halves[h];
        for (int n : c.notes) s.Notes.push_back({at, 2.0, n, Part::Pad, 0.16f});
        if (drivingBass) {
            // Four half-beat notes, the last an octave up: bass 45 gives 45, 45, 45, 57. A length
            // of 0.45 leaves a small gap before the next onset, so repeated notes stay distinct.
            for (int e = 0; e < 4; ++e) s.Notes.push_back({at + 0.5 * e, 0.45, c.bass + (e == 3 ? 12 : 0), Part::Bass, e == 0 ? 0.5f : 0.38f});
        } else {
            // The calmer pattern plays the root, then the note seven semitones above it on the
            // last half beat: 48, then 55.
            s.Notes.push_back({at, 0.9, c.bass, Part::Bass, 0.5f});
            s.Notes.push_back({at + 1.5, 0.45, c.bass + 7, Part::Bass, 0.35f});
        }
        s.Notes.push_back({at, 0.5, 0, Part::Kick, 0.55f});
        // One beat into each half bar, which puts the snare on the second and fourth beats of the
        // bar.
        if (backbeat) s.Notes.push_back({at + 1, 0.5, 0, Part::Snare, 0.3f});
        // Even steps fall on the beat and are louder; odd steps are the softer off-beats.
        for (int e = 0; e < 4; ++e) s.Notes.push_back({at + 0.5 * e, 0.25, 0, Part::Shaker, e % 2 ? 0.12f : 0.2f});
    }
}

// Each note lasts until the next one's onset, and the last until `end`, so the melody has no
// rests. Onsets must therefore ascend, or a length turns negative. In the menu tune the note at
// beat 28 lasts three beats because the next comes at 31.
void Lead(MusicScore& s, std::initializer_list<std::pair<double, int>> beatsAndNotes, double end) {
    std::vector<std::pair<double, int>> v(beatsAndNotes);
    for (size_t i = 0; i < v.size(); ++i) {
        double next = i + 1 < v.size() ? v[i + 1].first : end;
        s.Notes.push_back({v[i].first, next - v[i].first, v[i].second, Part::Lead, 0.42f});
    }
}

// At 104 beats a minute, 32 beats last about 18.5 seconds. Beats, the sixteen chord entries and
// the end passed to Lead all describe the same length and have to change together.
MusicScore MakeMenuScore() {
    MusicScore s;
    s.Bpm = 104;
    s.Beats = 32;
    Accompany(s,
              {{48, {60, 64, 67}}, {48, {60, 64, 67}}, {45, {57, 60, 64}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {41, {57, 60, 65}},
               {43, {55, 59, 62}}, {43, {55, 59, 62}}, {48, {60, 64, 67}}, {48, {60, 64, 67}}, {45, {57, 60, 64}}, {45, {57, 60, 64}},
               {41, {57, 60, 65}}, {43, {55, 59, 62}}, {48, {60, 64, 67}}, {48, {60, 64, 67}}},
              false, false);
    // The closing 71 at beat 31.5 lies a semitone under the opening 72, so the melody leads back
    // into its own start.
    Lead(s,
         {{0, 72},  {0.5, 76}, {1, 79},    {2, 76},    {3, 72},  {4, 76},  {5, 74},    {5.5, 72},  {6, 69},  {8, 69},  {8.5, 72},
          {9, 77},  {10, 76},  {11, 74},   {12, 74},   {13, 71}, {14, 67}, {16, 72},   {16.5, 76}, {17, 79}, {18, 84}, {19, 79},
          {20, 81}, {21, 79},  {21.5, 76}, {22, 72},   {24, 77}, {25, 76}, {26, 74},   {27, 71},   {28, 72}, {31, 67}, {31.5, 71}},
         32);
    return s;
}

// Built as the menu tune is, but with the driving bass and the snare switched on; 32 beats at 128
// a minute make a loop of exactly 15 seconds.
MusicScore MakeMatchScore() {
    MusicScore s;
    s.Bpm = 128;
    s.Beats = 32;
    Accompany(s,
              {{45, {57, 60, 64}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {48, {55, 60, 64}},
               {43, {55, 59, 62}}, {43, {55, 59, 62}}, {45, {57, 60, 64}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {41, {57, 60, 65}},
               {48, {55, 60, 64}}, {43, {55, 59, 62}}, {45, {57, 60, 64}}, {45, {57, 60, 64}}},
              true, true);
    Lead(s,
         {{0, 76},  {1, 72},    {1.5, 76}, {2, 81},  {3, 79},  {4, 77},  {5, 76},    {5.5, 74}, {6, 72},  {8, 72},
          {8.5, 74}, {9, 76},   {10, 79},  {11, 76}, {12, 74}, {13.5, 71}, {14, 67}, {16, 76},  {17, 72}, {17.5, 76},
          {18, 81}, {19, 83},   {20, 84},  {21, 83}, {21.5, 81}, {22, 77}, {24, 79},  {25, 76},  {26, 74}, {27, 71},
          {28, 69}, {30, 71},   {31, 72}},
         32);
    return s;
}

}  // namespace

const MusicScore& GameSounds::MenuScore() {
    static const MusicScore score = MakeMenuScore();
    return score;
}

const MusicScore& GameSounds::MatchScore() {
    static const MusicScore score = MakeMatchScore();
    return score;
}

Engine::AudioClipPtr GameSounds::Render(const MusicScore& score, const char* name) {
    const double beat = score.SecondsPerBeat();
    // Two seconds of room for the last notes to ring; they fold back onto the loop's start.
    SoundSynth synth(score.LoopSeconds() + 2.0, 11);
    for (const MusicScore::Note& n : score.Notes) {
        // Scores count in beats and the synth in seconds. At 128 beats a minute a beat is 0.46875
        // s, so a note on beat 2 starts at 0.9375 s.
        double at = n.Beat * beat, length = n.Beats * beat;
        double hz = SoundSynth::MidiToHz(n.Midi);
        switch (n.Voice) {
            case Part::Lead:
                // The extra quarter second lets a lead note ring on under the next one instead of
                // being cut at its onset.
                synth.Marimba(at, length + 0.25, hz, n.Gain);
                // A faint bell an octave up, at 8% of the note's gain and at most 0.6 s long,
                // brightens the strike without being heard as a second melody.
                synth.Bell(at, std::min(length, 0.6), hz * 2, n.Gain * 0.08f);
                break;
            case Part::Bass: synth.Bass(at, length, hz, n.Gain); break;
            case Part::Pad: synth.Pad(at, length, hz, n.Gain); break;
            case Part::Kick: synth.Kick(at, n.Gain); break;
            case Part::Snare: synth.Snare(at, n.Gain); break;
            case Part::Shaker: synth.Shaker(at, n.Gain); break;
        }
    }
    // Folding comes before normalising because the tail is added onto the opening notes and can
    // raise the peak. In the other order the finished loop could exceed 0.6.
    synth.FoldLoop(score.LoopSeconds());
    synth.Normalize(0.6f);
    return synth.ToClip(name);
}

Engine::AudioClipPtr GameSounds::MenuMusic() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] { return Render(MenuScore(), "menu_music"); });
}

Engine::AudioClipPtr GameSounds::MatchMusic() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] { return Render(MatchScore(), "match_music"); });
}

Engine::AudioClipPtr GameSounds::DiceRattle() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(0.75, 5);
        // The die tumbles: knocks closer together and softer as it settles.
        const double at[] = {0.0, 0.085, 0.16, 0.23, 0.29, 0.35, 0.405, 0.455, 0.5, 0.54, 0.575};
        const double pitch[] = {980, 1320, 860, 1180, 1040, 1400, 920, 1250, 1100, 1000, 1150};
        // Each knock has 0.86 times the gain of the one before, from 0.9 down to about 0.2 at the
        // eleventh. The count 11 must match the length of both arrays.
        for (int k = 0; k < 11; ++k) s.Knock(at[k], pitch[k], 0.9f * float(std::pow(0.86, k)));
        s.NoiseBurst(0.0, 0.62, 2500, 900, 0.25, 0.12f);  // the roll across the board
        s.Normalize(0.8f);
        return s.ToClip("dice_rattle");
    });
}

Engine::AudioClipPtr GameSounds::Step() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(0.12, 3);
        s.Knock(0.0, 560, 0.8f);
        // The gains here only set the balance between knock and sweep; Normalize then fixes the
        // peak of their sum at 0.5.
        s.Sweep(0.0, 0.08, 900, 620, 0.35f, 0.003);
        s.Normalize(0.5f);
        return s.ToClip("piece_step");
    });
}

Engine::AudioClipPtr GameSounds::HomeChime() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(1.2, 9);
        const int notes[] = {84, 88, 91, 96};
        // The bells enter 0.07 s apart, and each is shortened by its delay so that all end with
        // the buffer: the fourth starts at 0.21 s and lasts 0.99 s.
        for (int k = 0; k < 4; ++k) s.Bell(0.07 * k, 1.2 - 0.07 * k, SoundSynth::MidiToHz(notes[k]), 0.45f);
        // Starts together with the fourth bell, two octaves below it.
        s.Marimba(0.21, 0.9, SoundSynth::MidiToHz(72), 0.3f);
        s.Normalize(0.8f);
        return s.ToClip("home_chime");
    });
}

Engine::AudioClipPtr GameSounds::CaptureThud() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(0.6, 13);
        // The low fall from 130 to 42 Hz carries the weight of the thud; the noise after it
        // supplies the impact.
        s.Sweep(0.0, 0.45, 130, 42, 1.0f, 0.003);
        s.NoiseBurst(0.0, 0.3, 900, 150, 0.07, 0.6f);
        s.Sweep(0.05, 0.4, 640, 160, 0.22f, 0.01);  // the piece whooshing away
        s.Normalize(0.85f);
        return s.ToClip("capture_thud");
    });
}

Engine::AudioClipPtr GameSounds::Explosion() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(1.4, 21);
        s.NoiseBurst(0.0, 1.4, 6000, 180, 0.32, 1.0f);
        s.Sweep(0.0, 0.9, 95, 30, 1.0f, 0.003);
        const double crackle[] = {0.05, 0.11, 0.16, 0.24, 0.3, 0.41, 0.52};
        // The pitch cycles through 700, 930 and 1160 Hz so neighbouring crackles differ, while the
        // gain shrinks by a fifth each time.
        for (int k = 0; k < 7; ++k) s.Knock(crackle[k], 700 + 230 * (k % 3), 0.25f * float(std::pow(0.8, k)));
        s.Normalize(0.9f);
        return s.ToClip("explosion");
    });
}

Engine::AudioClipPtr GameSounds::Click() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(0.08, 17);
        s.Knock(0.0, 1700, 0.7f);
        s.Sweep(0.0, 0.04, 2400, 1800, 0.25f, 0.001);
        s.Normalize(0.5f);
        return s.ToClip("click");
    });
}

Engine::AudioClipPtr GameSounds::Pop() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(0.22, 19);
        s.Sweep(0.0, 0.15, 320, 1150, 0.8f, 0.004);
        // Enters while the sweep is still rising and ends at 0.22 s, exactly where the buffer
        // does.
        s.Bell(0.05, 0.17, 1320, 0.15f);
        s.Normalize(0.6f);
        return s.ToClip("popup_open");
    });
}

Engine::AudioClipPtr GameSounds::WinFanfare() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(2.5, 23);
        auto hz = SoundSynth::MidiToHz;
        // The rising call, then the long major chord with a sparkle on top.
        s.Brass(0.0, 0.13, hz(67), 0.5f);
        s.Brass(0.14, 0.13, hz(72), 0.5f);
        s.Brass(0.28, 0.13, hz(76), 0.5f);
        s.Brass(0.42, 0.36, hz(79), 0.55f);
        s.Brass(0.8, 0.16, hz(76), 0.5f);
        s.Brass(0.97, 1.45, hz(79), 0.55f);
        // These three notes share start and length with the held 79 above, and the bass, kick and
        // snare enter at the same 0.97 s; moving the chord means moving all of them.
        for (int n : {60, 64, 67}) s.Brass(0.97, 1.45, hz(n), 0.3f);
        s.Bass(0.97, 1.3, hz(36), 0.5f);
        s.Kick(0.97, 0.5f);
        s.Snare(0.97, 0.3f);
        const int sparkle[] = {96, 100, 103, 108};
        for (int k = 0; k < 4; ++k) s.Bell(1.05 + 0.08 * k, 1.3, hz(sparkle[k]), 0.12f);
        s.Normalize(0.85f);
        return s.ToClip("win_fanfare");
    });
}

Engine::AudioClipPtr GameSounds::LossJingle() {
    static Engine::AudioClipPtr clip;
    return Cached(clip, [] {
        SoundSynth s(1.8, 29);
        auto hz = SoundSynth::MidiToHz;
        // A little falling "wah, wah, wah, waah".
        s.Brass(0.0, 0.3, hz(55), 0.5f);
        s.Brass(0.33, 0.3, hz(54), 0.5f);
        s.Brass(0.66, 0.3, hz(53), 0.5f);
        // The fourth step down by a semitone, held longest. The pad and marimba sit an octave
        // below and above it, and all three end at 1.78 s, just inside the 1.8 s buffer.
        s.Brass(1.0, 0.78, hz(52), 0.5f);
        s.Pad(0.95, 0.83, hz(40), 0.25f);
        s.Marimba(1.0, 0.78, hz(64), 0.15f);
        s.Normalize(0.7f);
        return s.ToClip("loss_jingle");
    });
}

}  // namespace Kestrune::Audio
