/*
 * Reads and flips the sound, music and vibration settings through two shared helpers, so the three
 * differ only in the key they store under and the event they raise.
 */
#include "game/audio/AudioManager.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/services/Logger.h"

namespace Kestrune::Audio {

using Engine::PreferenceStore;

bool AudioManager::IsMuted(const char* key) { return PreferenceStore::Current().GetInt(key, 0) == 1; }

bool AudioManager::IsSoundsMuted() { return IsMuted(SoundsKey); }
bool AudioManager::IsMusicMuted() { return IsMuted(MusicKey); }
bool AudioManager::IsVibrationsMuted() { return IsMuted(VibrationsKey); }

void AudioManager::Toggle(const char* key, Engine::Event<bool>& changed) {
    PreferenceStore& store = PreferenceStore::Current();
    store.SetInt(key, IsMuted(key) ? 0 : 1);
    // A player's choice is small but theirs: it goes to disk now, not with the next save.
    if (!store.Flush()) Logger::LogWarning("The sound setting could not be written: " + store.LastFlushError());
    // The event comes last, so a listener that asks for the setting already finds the new value.
    // It is raised after a failed write too, which is only logged.
    changed.Raise(IsMuted(key));
}

void AudioManager::ToggleSounds() { Toggle(SoundsKey, OnSoundsStateChange.Of()); }
void AudioManager::ToggleMusic() { Toggle(MusicKey, OnMusicStateChange.Of()); }
void AudioManager::ToggleVibrations() { Toggle(VibrationsKey, OnVibrationsStateChange.Of()); }

}  // namespace Kestrune::Audio
