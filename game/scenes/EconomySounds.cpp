/*
 * Computes sound clips from short lists of notes. Phrase turns a list into a clip by summing the
 * notes that sound at each moment; Reward holds one such clip.
 */
#include "game/scenes/EconomySounds.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Kestrune {

namespace {

using std::numbers::pi;

struct Note {
    double at, frequency, length;
};

// Soft bell-like notes: a sine with one overtone, a quick attack and an exponential fall.
Engine::AudioClipPtr Phrase(const char* name, std::vector<Note> notes, double seconds) {
    // `notes` is captured by copy, so the generator does not depend on the parameter's lifetime.
    return Engine::AudioClip::Generate(name, seconds, [notes](double t) {
        double sum = 0;
        for (const Note& n : notes) {
            if (t < n.at || t > n.at + n.length) continue;
            const double dt = t - n.at;
            // Rises over 8 ms, which avoids a click at the start, and has fallen to exp(-4.5),
            // about 0.011, when the note is cut off.
            const double env = std::min(1.0, dt / 0.008) * std::exp(-dt * 4.5 / n.length);
            sum += env * (0.7 * std::sin(2 * pi * n.frequency * dt) + 0.2 * std::sin(4 * pi * n.frequency * dt));
        }
        // One note peaks below 0.32 * 0.9 = 0.288, so the clamp matters only from four overlapping
        // notes on.
        return static_cast<float>(std::clamp(0.32 * sum, -1.0, 1.0));
    });
}

}  // namespace

Engine::AudioClipPtr EconomySounds::Reward() {
    // Made on the first call and shared afterwards. The second note ends at 0.09 + 0.4 = 0.49 s,
    // just inside the 0.5 s clip.
    static const Engine::AudioClipPtr clip = Phrase("reward", {{0, 1318.5, 0.25}, {0.09, 1975.5, 0.4}}, 0.5);
    return clip;
}

}  // namespace Kestrune
