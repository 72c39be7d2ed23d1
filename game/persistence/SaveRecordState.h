#pragma once
#include <optional>
#include <string>

#include "game/persistence/GameState.h"

namespace Kestrune::DataPersistence {

// The session's save record: the state in memory, whether it was loaded, the depth of the open
// save batches, and the backup entry the last unreadable match snapshot went to.
struct SaveRecordState {
    std::optional<GameState> State;
    bool IsLoaded = false;
    int BatchDepth = 0;
    std::optional<std::string> LastSnapshotBackupKey;

    // The current session's.
    static SaveRecordState& Current();
};

}  // namespace Kestrune::DataPersistence
