/*
 * Keeps the bots' speed in the preference store and draws their waits from it. The store is read
 * at each call, so a change applies from the next BotWait.
 */
#include "game/match/MatchSpeed.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/Logger.h"

namespace Kestrune {

MatchSpeed::Speed MatchSpeed::Get() {
    return Engine::PreferenceStore::Current().GetInt(Key, 0) == static_cast<int>(Speed::Fast) ? Speed::Fast
                                                                                               : Speed::Normal;
}

void MatchSpeed::Set(Speed speed) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    store.SetInt(Key, static_cast<int>(speed));
    // A failed flush is logged and not reported to the caller.
    if (!store.Flush()) Logger::LogWarning("The match speed could not be written: " + store.LastFlushError());
}

const char* MatchSpeed::Name(Speed speed) { return speed == Speed::Fast ? "Fast" : "Normal"; }

// At Normal a 10 s timer gives 1 s to 9 s; a timer of 2 s or less gives 1 s.
float MatchSpeed::BotWait(float timerDuration) {
    if (Get() == Speed::Fast) return Engine::Random::Range(FastShortestWait, FastLongestWait);
    // Drawn between 1 s and Duration - 1 s, so a bot always moves before its timer runs out.
    return Engine::Random::Range(1.0f, std::max(1.0f, timerDuration - 1.0f));
}

}  // namespace Kestrune
