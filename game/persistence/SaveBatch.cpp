#include "game/persistence/SaveBatch.h"

#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/SaveRecordState.h"
#include "game/services/Logger.h"

namespace Kestrune::DataPersistence {
SaveBatch::SaveBatch() { ++SaveRecordState::Current().BatchDepth; }

SaveBatch::~SaveBatch() {
    if (--SaveRecordState::Current().BatchDepth > 0) return;
    if (SaveData::HasState()) {
        SaveData::SaveLocal();
        return;
    }
    Engine::PreferenceStore& store = Engine::PreferenceStore::Current();
    if (!store.Flush()) Logger::LogError("Could not write the preference store to disk (" + store.LastFlushError() + ")");
}

bool SaveBatch::Hold() { return SaveRecordState::Current().BatchDepth > 0; }

}  // namespace Kestrune::DataPersistence
