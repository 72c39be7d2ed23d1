#pragma once
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveData.h"
#include "platform/AnalyticsSink.h"

// A benchmark's game with nothing on disk: no analytics written, a save record in a memory-only
// preference store, for as long as it lives.
struct QuietGame {
    Kestrune::Engine::PreferenceStore store;
    QuietGame() {
        Kestrune::Platform::AnalyticsSink::SetCollectionEnabled(false);
        Kestrune::Engine::PreferenceStore::SetCurrent(&store);
        Kestrune::DataPersistence::SaveData::LoadLocal();
    }
    ~QuietGame() { Kestrune::Engine::PreferenceStore::SetCurrent(nullptr); }
    QuietGame(const QuietGame&) = delete;
    QuietGame& operator=(const QuietGame&) = delete;
};
