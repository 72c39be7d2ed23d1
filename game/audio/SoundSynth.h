#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Kestrune::Audio {

// A small additive synthesiser: instruments are written into one mono buffer, which then
// becomes a clip. Every voice has a real envelope (a few milliseconds of attack, then a decay
// or release) so nothing starts or stops with a click.
class SoundSynth {
public:
    static constexpr int Rate = 44100;

    explicit SoundSynth(double seconds, uint32_t seed = 1);

    static double MidiToHz(double midi);

    // Tuned voices. `start` and `length` in seconds.
    void Marimba(double start, double length, double hz, float gain);
    void Bell(double start, double length, double hz, float gain);
    void Bass(double start, double length, double hz, float gain);
    void Pad(double start, double length, double hz, float gain);
    void Brass(double start, double length, double hz, float gain);
    // A sine whose pitch glides from `fromHz` to `toHz` (exponentially) under a decaying envelope.
    void Sweep(double start, double length, double fromHz, double toHz, float gain, double attack = 0.004);
    // Drums and noises.
    void Kick(double start, float gain);
    void Snare(double start, float gain);
    void Shaker(double start, float gain);
    // Noise through a low-pass whose cutoff falls from `fromHz` to `toHz`; `decay` is the
    // envelope's time constant.
    void NoiseBurst(double start, double length, double fromHz, double toHz, double decay, float gain);
    // A woody knock: a short resonant body plus a tick of noise.
    void Knock(double start, double hz, float gain);

    // Scales the whole buffer so its loudest sample is `peak`.
    void Normalize(float peak);
    // Folds what rang on past `loopSeconds` back onto the start and cuts the buffer there, so the
    // loop joins without a gap or a jump.
    void FoldLoop(double loopSeconds);

    std::vector<float>& Samples() { return m_Samples; }
    Engine::AudioClipPtr ToClip(std::string name) const;

private:
    float NextNoise();
    size_t Index(double seconds) const;
    std::vector<float> m_Samples;
    uint32_t m_Noise;
};

}  // namespace Kestrune::Audio
