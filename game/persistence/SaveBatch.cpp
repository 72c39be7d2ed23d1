/*
 * Counts the open batches and, when the last one closes, writes the store once.
 */
#include "game/persistence/SaveBatch.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveData.h"
#include "game/services/Logger.h"

namespace Kestrune::DataPersistence {
namespace {
int g_Depth = 0;
}

SaveBatch::SaveBatch() { ++g_Depth; }

SaveBatch::~SaveBatch() {
    // The count has to reach 0 before SaveLocal is called, or Hold would make it return without
    // writing.
    if (--g_Depth > 0) return;
    if (SaveData::HasState()) {
        SaveData::SaveLocal();
        return;
    }
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    if (!store.Flush()) Logger::LogError("Could not write the preference store to disk (" + store.LastFlushError() + ")");
}

bool SaveBatch::Hold() { return g_Depth > 0; }

}  // namespace Kestrune::DataPersistence
