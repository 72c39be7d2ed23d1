#pragma once
#include <vector>

namespace Kestrune::Audio {

// A looping tune written as notes on a beat grid. The sound is rendered from it, and the same
// notes say what a listener should hear at each moment (which pitch, on which beat).
struct MusicScore {
    enum class Part { Lead, Bass, Pad, Kick, Snare, Shaker };
    struct Note {
        double Beat;    // onset, in beats from the start of the loop
        double Beats;   // length in beats
        int Midi;       // pitch (69 = A4 = 440 Hz); ignored by the drums
        Part Voice;
        float Gain;
    };
    double Bpm = 120;
    int Beats = 32;  // length of the loop
    std::vector<Note> Notes;

    double SecondsPerBeat() const { return 60.0 / Bpm; }
    double LoopSeconds() const { return Beats * SecondsPerBeat(); }
};

}  // namespace Kestrune::Audio
