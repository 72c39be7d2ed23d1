/*
 * Counts nested batches in the shared SaveRecordState; the destructor that brings the depth to
 * zero does the writing.
 */
#include "game/persistence/SaveBatch.h"

#include "game/persistence/SaveData.h"
#include "game/persistence/SaveRecordState.h"
#include "game/persistence/StoreFlush.h"

namespace Kestrune::DataPersistence {
SaveBatch::SaveBatch() { ++SaveRecordState::Current().BatchDepth; }

SaveBatch::~SaveBatch() {
    // The depth drops before SaveLocal runs; otherwise Hold would make it return without writing.
    if (--SaveRecordState::Current().BatchDepth > 0) return;
    if (SaveData::HasState()) {
        SaveData::SaveLocal();
        return;
    }
    StoreFlush::OrReport("the preference store");
}

bool SaveBatch::Hold() { return SaveRecordState::Current().BatchDepth > 0; }

}  // namespace Kestrune::DataPersistence
