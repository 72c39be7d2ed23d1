#pragma once
#include <optional>
#include <string>

#include "game/persistence/GameState.h"

namespace Kestrune::DataPersistence {

// Holds the one current game state and keeps it, encrypted, under a single entry of the
// current preference store. Main thread only.
class SaveData {
public:
    // The current state; throws before the first load (HasState tells).
    static GameState& State();
    static bool HasState();
    static bool IsLoaded();

    // Stamps LastSaved with local time and writes the whole record, flushed at once (inside a
    // SaveBatch: when the batch ends).
    static void SaveLocal();
    // Replaces the state with the stored one, or a new one when there is none. Throws when the
    // stored record does not decrypt or parse; the state is then unchanged. Values outside what
    // the game allows (RecordLimits) are brought into range and reported, once per load.
    static void LoadLocal();
    static void Reset();
    static bool HasLocal();
    // Removes the stored record; the state in memory stays.
    static void DeleteLocal();
    // Takes over the entries of the older layout once. Throws when one of them is unreadable,
    // before anything has changed.
    static void MigrateFromOld();

    // Start-up: MigrateFromOld, then LoadLocal, without ever stopping the game or losing a
    // record. An unreadable old entry is reported and left in place; an unreadable record is
    // moved to a backup entry (returned), reported, and the game starts from a new state. A
    // record that had to be brought into range is written back so, and reported only this once.
    static std::optional<std::string> LoadOnStartup();

    // Preference key of the record: the hashed key of "$DB_SaveData".
    static std::string Key();
    // Backup entries of unreadable records are named this prefix followed by the UTC time
    // (yyyymmddThhmmss.fffffffZ) they were set aside, and "-2", "-3"... when that is taken.
    static std::string CorruptBackupPrefix();

private:
    static void SetState(GameState state);
    // LoadLocal; true when values had to be brought into range.
    static bool LoadStored();
};

}  // namespace Kestrune::DataPersistence
