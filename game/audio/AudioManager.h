#pragma once
#include "game/session/SessionEvent.h"

namespace Kestrune::Audio {

struct SoundsStateChanged;
struct MusicStateChanged;
struct VibrationsStateChanged;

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

    static inline const SessionEvent<SoundsStateChanged, bool> OnSoundsStateChange{};
    static inline const SessionEvent<MusicStateChanged, bool> OnMusicStateChange{};
    static inline const SessionEvent<VibrationsStateChanged, bool> OnVibrationsStateChange{};

private:
    static bool IsMuted(const char* key);
    static void Toggle(const char* key, Engine::Event<bool>& changed);
};

}  // namespace Kestrune::Audio
