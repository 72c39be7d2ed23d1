/*
 * Synthesises sounds by adding voices into one buffer of float samples. Each voice turns its start
 * and length into a sample range through Index and adds to what is already there, so notes can
 * overlap. Noise voices share one generator, so changing their order or number changes the noise
 * of those that follow. For a loop, fold the tail in before normalizing, because folding adds
 * samples together and can raise the peak.
 */
#include "game/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace Kestrune::Audio {
namespace {
using std::numbers::pi;
constexpr double TwoPi = 2 * pi;

// One sine of a struck sound, at ratio times the note's frequency. {4, 0.22, 0.07} on a 440 Hz
// note is 1760 Hz, starting at 0.22 and down to about 37% of that after 0.07 seconds.
struct Partial {
    double ratio;
    double amp;
    double decay;  // time constant in seconds
};

// Rises over `attack` along a quarter sine, and falls linearly to zero over the last `release`
// seconds of `length`.
double Gate(double t, double length, double attack, double release) {
    double a = attack > 0 && t < attack ? std::sin(0.5 * pi * t / attack) : 1.0;
    // With length 0.09 and release 0.02, t = 0.08 gives 0.01 / 0.02 = 0.5. Ending at zero avoids a
    // click where the voice stops; past the length the max holds it at zero.
    double r = release > 0 && t > length - release ? std::max(0.0, (length - t) / release) : 1.0;
    return a * r;
}
}  // namespace

// A negative length gives an empty buffer. Seeds 0 and 1 produce the same noise.
SoundSynth::SoundSynth(double seconds, uint32_t seed)
    : m_Samples(static_cast<size_t>(std::max(0.0, seconds) * Rate)), m_Noise(seed ? seed : 1) {}

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
double SoundSynth::MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The clamp keeps each voice inside the buffer: a note that runs past the end is cut off there,
// and one that starts after it writes nothing.
size_t SoundSynth::Index(double seconds) const {
    return static_cast<size_t>(std::clamp(seconds, 0.0, double(m_Samples.size()) / Rate) * Rate);
}

float SoundSynth::NextNoise() {
    m_Noise = m_Noise * 1664525u + 1013904223u;
    // Takes the middle bits, as the lowest bits of such a generator repeat after short periods.
    // The 16-bit value maps to -1 up to just below 1: 0 gives -1 and 32768 gives 0.
    return float((m_Noise >> 8) & 0xffff) / 32768.0f - 1.0f;
}

namespace {
void AddPartials(std::vector<float>& out, size_t from, size_t to, double start, double length, double hz, float gain,
                 std::initializer_list<Partial> partials, double attack, double release) {
    for (size_t i = from; i < to; ++i) {
        double t = double(i) / SoundSynth::Rate - start;
        double gate = Gate(t, length, attack, release);
        double s = 0;
        for (const Partial& p : partials) s += p.amp * std::exp(-t / p.decay) * std::sin(TwoPi * hz * p.ratio * t);
        out[i] += float(gain * gate * s);
    }
}
}  // namespace

void SoundSynth::Marimba(double start, double length, double hz, float gain) {
    // The higher the partial, the faster it dies, so a bright strike soon leaves a nearly pure
    // tone.
    AddPartials(m_Samples, Index(start), Index(start + length), start, length, hz, gain,
                {{1, 1.0, 0.55}, {2, 0.12, 0.25}, {4, 0.22, 0.07}, {9.2, 0.06, 0.02}}, 0.003, 0.06);
}

void SoundSynth::Bell(double start, double length, double hz, float gain) {
    size_t to = Index(start + length);
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        // Sets how strongly the second sine bends the phase of the first. It falls from 2.2 to
        // about 0.8 in 0.18 seconds, so the metallic strike clears into a plain tone.
        double index = 2.2 * std::exp(-t / 0.18);
        double mod = index * std::sin(TwoPi * hz * 3.5 * t);
        double s = std::sin(TwoPi * hz * t + mod) * std::exp(-t / 0.6) + 0.25 * std::sin(TwoPi * hz * 2 * t) * std::exp(-t / 0.25);
        m_Samples[i] += float(gain * Gate(t, length, 0.002, 0.08) * s);
    }
}

void SoundSynth::Bass(double start, double length, double hz, float gain) {
    size_t to = Index(start + length);
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        double s = std::sin(TwoPi * hz * t) + 0.35 * std::sin(TwoPi * 2 * hz * t) * std::exp(-t / 0.12) +
                   0.12 * std::sin(TwoPi * 3 * hz * t) * std::exp(-t / 0.06);
        // The tanh rounds the peaks and keeps the wave within -1 and 1. The decay comes after it,
        // so the fading level does not reduce the rounding.
        s = std::tanh(1.3 * s) * std::exp(-t / 0.9);
        m_Samples[i] += float(gain * Gate(t, length, 0.006, 0.05) * s);
    }
}

void SoundSynth::Pad(double start, double length, double hz, float gain) {
    size_t to = Index(start + length);
    // Seven hundredths of a semitone, a factor of about 1.004. Around 440 Hz the two side voices
    // lie near 441.8 and 438.2 Hz and beat slowly against the middle one.
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        double s = std::sin(TwoPi * hz * t) + 0.6 * std::sin(TwoPi * hz * detune * t + 1.0) +
                   0.6 * std::sin(TwoPi * hz / detune * t + 2.0) + 0.15 * std::sin(TwoPi * 2 * hz * t);
        // A slow swell, as strings or a soft organ would.
        double tremolo = 1.0 + 0.08 * std::sin(TwoPi * 4.5 * t);
        // Attack and release take at most a third of the note each, so a short one still reaches
        // full level: 0.3 seconds gives 0.1 up, 0.1 held, 0.1 down. 2.35 is the sum of the four
        // amplitudes above.
        m_Samples[i] += float(gain * Gate(t, length, std::min(0.25, length / 3), std::min(0.3, length / 3)) * tremolo * s / 2.35);
    }
}

void SoundSynth::Brass(double start, double length, double hz, float gain) {
    size_t to = Index(start + length);
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        // The upper harmonics open up just after the attack, as a horn's do.
        double bright = 1.0 - std::exp(-t / 0.05);
        double vibrato = t > 0.15 ? 0.004 * std::sin(TwoPi * 5.5 * t) : 0.0;
        double phase = TwoPi * hz * t * (1 + vibrato);
        double s = 0;
        // The fundamental sounds in full from the start, while harmonic n grows towards 1/n. At t
        // = 0.05 bright is about 0.63, so the second harmonic stands at about 0.32.
        for (int n = 1; n <= 8; ++n) s += (n == 1 ? 1.0 : bright / n) * std::sin(n * phase);
        m_Samples[i] += float(gain * Gate(t, length, 0.02, 0.09) * (0.85 + 0.15 * std::exp(-t / 0.3)) * s / 2.2);
    }
}

void SoundSynth::Sweep(double start, double length, double fromHz, double toHz, float gain, double attack) {
    size_t to = Index(start + length);
    double phase = 0;
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        // Glides by equal ratios, as pitch is heard: 150 to 45 Hz passes about 82 Hz halfway, not
        // 97.5. Both frequencies must be above zero.
        double hz = fromHz * std::pow(toHz / fromHz, std::min(1.0, t / length));
        // The phase is summed sample by sample because hz changes; sin(TwoPi * hz * t) would not
        // follow the intended pitch.
        phase += TwoPi * hz / Rate;
        double env = Gate(t, length, attack, length * 0.3) * std::exp(-t / (length * 0.45));
        m_Samples[i] += float(gain * env * std::sin(phase));
    }
}

void SoundSynth::Kick(double start, float gain) {
    Sweep(start, 0.28, 150, 45, gain, 0.002);
    NoiseBurst(start, 0.012, 4000, 1500, 0.004, gain * 0.25f);
}

void SoundSynth::Snare(double start, float gain) {
    NoiseBurst(start, 0.18, 7000, 3000, 0.05, gain * 0.8f);
    AddPartials(m_Samples, Index(start), Index(start + 0.12), start, 0.12, 190, gain * 0.5f, {{1, 1.0, 0.04}, {1.6, 0.5, 0.03}}, 0.002,
                0.03);
}

void SoundSynth::Shaker(double start, float gain) {
    size_t to = Index(start + 0.07);
    double low = 0;
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        double n = NextNoise();
        low += 0.35 * (n - low);  // what is left after removing the low part is a bright hiss
        double env = Gate(t, 0.07, 0.004, 0.02) * std::exp(-t / 0.025);
        m_Samples[i] += float(gain * env * (n - low));
    }
}

void SoundSynth::NoiseBurst(double start, double length, double fromHz, double toHz, double decay, float gain) {
    size_t to = Index(start + length);
    double y = 0;
    for (size_t i = Index(start); i < to; ++i) {
        double t = double(i) / Rate - start;
        double cutoff = fromHz * std::pow(toHz / fromHz, std::min(1.0, t / length));
        // Turns the cutoff into the step of a one-pole low-pass, always between 0 and 1 for a
        // positive cutoff. A falling cutoff shrinks the step and the noise gets darker.
        double a = 1 - std::exp(-TwoPi * cutoff / Rate);
        y += a * (NextNoise() - y);
        double env = Gate(t, length, 0.003, length * 0.25) * std::exp(-t / decay);
        m_Samples[i] += float(gain * env * y * 1.6);
    }
}

void SoundSynth::Knock(double start, double hz, float gain) {
    AddPartials(m_Samples, Index(start), Index(start + 0.09), start, 0.09, hz, gain, {{1, 1.0, 0.022}, {2.71, 0.45, 0.012}, {5.2, 0.2, 0.006}},
                0.0015, 0.02);
    NoiseBurst(start, 0.02, 6000, 2500, 0.006, gain * 0.5f);
}

void SoundSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : m_Samples) loudest = std::max(loudest, std::abs(s));
    // A silent or empty buffer has no peak to scale by, and dividing by it would spoil the
    // samples.
    if (loudest <= 0) return;
    float k = peak / loudest;
    for (float& s : m_Samples) s *= k;
}

void SoundSynth::FoldLoop(double loopSeconds) {
    size_t n = Index(loopSeconds);
    if (n == 0 || n >= m_Samples.size()) return;
    // Adds what rings on past the loop's end to its beginning, so the seam does not cut notes off.
    // The modulo also handles a tail longer than the loop: with n = 100, sample 230 lands on 30.
    for (size_t i = n; i < m_Samples.size(); ++i) m_Samples[i % n] += m_Samples[i];
    m_Samples.resize(n);
}

Engine::AudioClipPtr SoundSynth::ToClip(std::string name) const { return Engine::AudioClip::FromSamples(std::move(name), m_Samples, Rate); }

}  // namespace Kestrune::Audio
