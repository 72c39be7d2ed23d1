#pragma once

namespace Kestrune::DataPersistence {

// Holds back every write of the save record asked for in its scope and makes them one write of
// the whole preference store at its end (made even when none was asked for, so that entries
// changed in memory meanwhile go too). What must reach the disk together does: a kill finds all
// of it or none. Batches inside a batch write with the outermost. Main thread only.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Whether a write asked for now waits for the end of a batch; it is then noted as held.
    static bool Hold();
};

}  // namespace Kestrune::DataPersistence
