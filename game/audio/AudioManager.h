#pragma once
#include "engine/core/Event.h"

namespace Kestrune::Audio {

// The three sound settings, kept in the preference store as integers: 1 = off (muted), 0 or no
// entry = on. A toggle is written to disk at once, so a choice survives a crash right after it.
class AudioManager {
public:
    static constexpr const char* SoundsKey = "sounds";
    static constexpr const char* MusicKey = "music";
    static constexpr const char* VibrationsKey = "vibrations";

    static bool IsSoundsMuted();
    static bool IsMusicMuted();
    static bool IsVibrationsMuted();

    // Flip, store and announce the new muted state.
    static void ToggleSounds();
    static void ToggleMusic();
    static void ToggleVibrations();

    static inline Engine::Event<bool> OnSoundsStateChange;
    static inline Engine::Event<bool> OnMusicStateChange;
    static inline Engine::Event<bool> OnVibrationsStateChange;

private:
    static bool IsMuted(const char* key);
    static void Toggle(const char* key, const Engine::Event<bool>& changed);
};

}  // namespace Kestrune::Audio
