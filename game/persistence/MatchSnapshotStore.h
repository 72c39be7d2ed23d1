#pragma once
#include <optional>
#include <string>

#include "game/persistence/MatchSnapshot.h"

namespace Kestrune::DataPersistence {

// Keeps the one snapshot of the match in progress under its own entry of the current preference
// store, written with the same atomic, durable flush as the save record. Main thread only.
class MatchSnapshotStore {
public:
    // Writes the snapshot and flushes at once (inside a SaveBatch, with the batch); false
    // (reported) when the disk refuses.
    static bool Save(const MatchSnapshot& snapshot);
    static bool Has();
    // The stored snapshot, or none when there is none or it does not read. An unreadable one is
    // moved to a backup entry (see LastBackupKey) and reported with Logger::LogException, so the
    // player gets a fresh start and nothing else is touched.
    static std::optional<MatchSnapshot> Load();
    // Removes the snapshot (leaving a match, results paid, signing out, a reset record).
    static void Delete();
    // Removes it in memory only, so that the next write of the store (the results' payment)
    // carries the removal: a kill can never leave both the payment and a match to resume.
    static void DeleteWithNextFlush();

    // Preference key: the hashed key of "$DB_MatchSnapshot".
    static std::string Key();
    // Backup entries are this prefix followed by the UTC time they were set aside.
    static std::string CorruptBackupPrefix();
    // The entry the last unreadable snapshot went to, in this process.
    static const std::optional<std::string>& LastBackupKey();
};

}  // namespace Kestrune::DataPersistence
