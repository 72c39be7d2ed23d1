/*
 * Stores the match in progress as one sealed entry of the current preference store and hands it
 * back for a resume. Save turns the snapshot into text and seals it in memory, then a flush takes
 * the store to disk, at once or with the surrounding batch. Load checks the seal before it parses,
 * and any exception on the way sets the entry aside under a backup key, so the same bad snapshot
 * is not met again.
 */
#include "game/persistence/MatchSnapshotStore.h"

#include "engine/core/StringHash.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/persistence/BackupKey.h"
#include "game/persistence/SealedEntry.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveRecordState.h"
#include "game/persistence/StoreFlush.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"

namespace Kestrune::DataPersistence {
namespace {

Engine::PreferenceStore& Store() { return Engine::PreferenceStore::Current(); }

}  // namespace

std::string MatchSnapshotStore::Key() { return Engine::StringHash::HashedKey("$DB_MatchSnapshot"); }

std::string MatchSnapshotStore::CorruptBackupPrefix() { return BackupKey::Prefix(Key()); }

const std::optional<std::string>& MatchSnapshotStore::LastBackupKey() { return SaveRecordState::Current().LastSnapshotBackupKey; }

bool MatchSnapshotStore::Save(const MatchSnapshot& snapshot) {
    SealedEntry::Write(Store(), Key(), MatchSnapshot::Write(snapshot));
    // True here means accepted, not yet on disk: the batch's own flush comes later and its result
    // does not reach this caller.
    if (SaveBatch::Hold()) return true;  // written with the rest of the batch
    return StoreFlush::OrReport("the match snapshot");
}

bool MatchSnapshotStore::Has() { return Store().HasKey(Key()); }

std::optional<MatchSnapshot> MatchSnapshotStore::Load() {
    if (!Has()) return std::nullopt;
    // The raw entry is taken before anything can throw, so the handler below can back up exactly
    // what was stored.
    const std::string text = Store().GetString(Key());
    try {
        const SealedEntry::Opened opened = SealedEntry::Read(Store().Values(), Key());
        // An edited snapshot is never resumed: three pieces set home by hand would win the match.
        if (opened.State == SealedEntry::Seal::Broken) throw Exception(SealedEntry::BrokenMessage);
        // Read also refuses positions the rules cannot reach, which ends in the same backup as a
        // broken seal.
        MatchSnapshot snapshot = MatchSnapshot::Read(opened.Text);
        if (opened.State == SealedEntry::Seal::Unsealed) {
            // Written before snapshots were sealed: resumed this once, and sealed as it stands.
            SealedEntry::Write(Store(), Key(), opened.Text);
            StoreFlush::OrReport("the sealed match snapshot");
        }
        return snapshot;
    } catch (const std::exception& e) {
        // The copy is made before the entry is deleted, and one flush carries both changes.
        const std::string backupKey = BackupKey::Next(Store(), Key());
        Store().SetString(backupKey, text);
        Store().DeleteKey(Key());
        const bool kept = StoreFlush::OrReport("the backup of an unreadable match snapshot");
        SaveRecordState::Current().LastSnapshotBackupKey = backupKey;
        Logger::LogException(Exception(std::string("The match snapshot could not be read (") + e.what() +
                                           "); it was kept under the preference entry \"" + backupKey + "\"" +
                                           (kept ? "" : " (not yet on disk)") + "; the game starts afresh",
                                       "MatchSnapshotStore", "Load"));
        return std::nullopt;
    }
}

void MatchSnapshotStore::Delete() {
    // With no entry there is nothing to write, so the flush is spared.
    if (!Has()) return;
    Store().DeleteKey(Key());
    StoreFlush::OrReport("the removal of the match snapshot");
}

void MatchSnapshotStore::DeleteWithNextFlush() { Store().DeleteKey(Key()); }

}  // namespace Kestrune::DataPersistence
