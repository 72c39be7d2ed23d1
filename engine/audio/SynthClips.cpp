/*
 * Builds short sound effects in code by handing AudioClip::Generate a duration and a formula from
 * time to sample. Each formula multiplies tones or noise by an envelope that shapes the loudness.
 */
#include "engine/audio/SynthClips.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace Kestrune::Engine {
namespace {
using std::numbers::pi;
// Deterministic noise so the clips are the same on every run.
float Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // Maps 16 bits of the state, 0 to 65535, onto -1 up to just below 1.
    return float((state >> 8) & 0xffff) / 32768.0f - 1.0f;
}
}  // namespace

AudioClipPtr SynthClips::Click() {
    return AudioClip::Generate("click", 0.06, [](double t) {
        double env = std::exp(-t * 90);
        return float(0.6 * env * std::sin(2 * pi * 1800 * t) + 0.25 * env * std::sin(2 * pi * 900 * t));
    });
}

AudioClipPtr SynthClips::DiceRattle() {
    // Captured by value, so each new clip replays the same noise from this seed.
    uint32_t state = 7;
    // Eight knocks, closer together and softer as the die settles.
    return AudioClip::Generate("dice_rattle", 0.75, [state](double t) mutable {
        // Knocks start at 0, 0.13, 0.234 s and so on; the eighth, near 0.514 s, still has time to
        // fade.
        double sum = 0, at = 0, gap = 0.13;
        for (int k = 0; k < 8; ++k) {
            if (t >= at) {
                double dt = t - at;
                double amp = 0.7 * std::pow(0.78, k);
                sum += amp * std::exp(-dt * 120) * (0.6 * Noise(state) + 0.4 * std::sin(2 * pi * (500 + 90 * k) * dt));
            }
            at += gap;
            gap *= 0.8;
        }
        return float(std::clamp(sum, -1.0, 1.0));
    });
}

AudioClipPtr SynthClips::PopupOpen() {
    return AudioClip::Generate("popup_open", 0.22, [](double t) {
        double f = 380 + 900 * t / 0.22;
        // Half a sine wave: silent at both ends, so the sound neither starts nor stops abruptly.
        double env = std::sin(pi * t / 0.22);
        return float(0.35 * env * std::sin(2 * pi * f * t));
    });
}

}  // namespace Kestrune::Engine
