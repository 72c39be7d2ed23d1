/*
 * Keeps the player's GameState in memory and as one encrypted, sealed entry of the preference
 * store. Saving goes from state to JSON to encrypted text to sealed entry, then a flush; loading
 * goes back through StoredRecord, which also reports values brought into range. The state and the
 * loaded flag live in SaveRecordState, which SaveBatch shares to delay writes. LoadOnStartup ties
 * it together: it migrates older entries first, then loads, and turns a failure of either into a
 * report.
 */
#include "game/persistence/SaveData.h"

#include <algorithm>

#include "engine/core/StringHash.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/common/Constants.h"
#include "game/common/Enums.h"
#include "game/persistence/BackupKey.h"
#include "game/persistence/DefaultItems.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/MatchSnapshotStore.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveRecordState.h"
#include "game/persistence/SealedEntry.h"
#include "game/persistence/StoreFlush.h"
#include "game/persistence/StoredRecord.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

Engine::PreferenceStore& Store() { return Engine::PreferenceStore::Current(); }

// Decrypts one older counter and demands an integer. It throws rather than falling back to 0,
// because a made-up zero would be saved as the player's real count.
int ReadOldCount(const std::string& key, const char* what) {
    const std::string plain = TextEncryptor::Decrypt(Store().GetString(key));
    if (auto count = TextEncryptor::ParseInteger(plain)) return *count;
    throw Exception(std::string("old ") + what + " entry " + key + " does not hold a number", "SaveData",
                    "MigrateFromOld");
}

}  // namespace

std::string SaveData::Key() { return Engine::StringHash::HashedKey("$DB_SaveData"); }

std::string SaveData::CorruptBackupPrefix() { return BackupKey::Prefix(Key()); }

GameState& SaveData::State() {
    auto& state = SaveRecordState::Current().State;
    if (!state) throw Exception("the save state is used before it was loaded", "SaveData", "State");
    return *state;
}

bool SaveData::HasState() { return SaveRecordState::Current().State.has_value(); }
bool SaveData::IsLoaded() { return SaveRecordState::Current().IsLoaded; }

// Leaves IsLoaded alone: the load paths set it, so a state put in place by Reset or a migration
// does not by itself count as loaded.
void SaveData::SetState(GameState state) { SaveRecordState::Current().State = std::move(state); }

void SaveData::SaveLocal() {
    // Fetched before the batch check, so saving without a state throws inside a batch as well.
    GameState& state = State();
    if (SaveBatch::Hold()) return;  // written whole when the batch ends
    // Stamped before the text is made, so the stored record carries the time of its own write; a
    // save held by a batch does not move it.
    state.LastSaved = DateTime::Now();
    const std::string text = GameStateJson::Write(state);
    Logger::Log("Saving local data: " + text);
    SealedEntry::Write(Store(), Key(), TextEncryptor::Encrypt(text));
    StoreFlush::OrReport("the save record");
}

void SaveData::LoadLocal() { LoadStored(); }

bool SaveData::LoadStored() {
    StoredRecord::Reading reading = StoredRecord::ReadEntry(Store().Values(), Key());
    // A missing entry is a normal first start: a default state counts as loaded, and nothing is
    // written until someone saves.
    if (!reading.Present) {
        SetState(GameState());
        SaveRecordState::Current().IsLoaded = true;
        return false;
    }
    if (reading.Decrypts) Logger::Log("Loading local data: " + reading.Json);
    // Thrown before SetState, so the state in memory stays as it was.
    if (!reading.State) throw Exception(reading.Problem, "SaveData", "LoadLocal");
    if (!reading.Clamped.empty()) {
        Logger::LogException(Exception("The save record held values the game does not allow, brought into range: " +
                                           RecordLimits::Describe(reading.Clamped),
                                       "SaveData", "LoadLocal"));
    }
    // The stored text is sealed again without change, so values clamped above are still the old
    // ones on disk until the next SaveLocal.
    if (reading.Unsealed) {
        // A record of a build before seals: taken this once, and sealed as it stands.
        SealedEntry::Write(Store(), Key(), Store().GetString(Key()));
        StoreFlush::OrReport("the sealed save record");
    }
    SetState(std::move(*reading.State));
    SaveRecordState::Current().IsLoaded = true;
    // True tells the caller that memory and disk now differ and a save is due.
    return !reading.Clamped.empty();
}

void SaveData::Reset() {
    // A match of the old record never resumes on the new one.
    MatchSnapshotStore::Delete();
    // The new state must be in place first, since SaveLocal writes whatever State returns.
    SetState(GameState());
    SaveLocal();
}

bool SaveData::HasLocal() { return Store().HasKey(Key()); }

void SaveData::DeleteLocal() {
    // Signing out and deleting the account come here: a match never resumes under another account.
    Store().DeleteKey(Key());
    // Both entries go before the single flush, so the record and its match leave the disk
    // together.
    Store().DeleteKey(MatchSnapshotStore::Key());
    StoreFlush::OrReport("the removal of the save record");
}

void SaveData::MigrateFromOld() {
    // An existing record always wins over the older entries, so their counts cannot overwrite
    // newer progress.
    if (HasLocal()) {
        Logger::Log("Local save already exists, migration skipped.");
        return;
    }
    Logger::Log("Migrating from old save data");
    auto& store = Store();
    const std::string statsKey = Engine::StringHash::HashedKey("Stats");
    const std::string coinsKey = Engine::StringHash::HashedKey("encrypted_coinsmanager_count");
    const std::string bombsKey =
        Engine::StringHash::HashedKey("BombsInventory_" + std::string(Enums::ToString(Enums::PlayerId::One)));

    // Read all three before touching anything, so an unreadable entry leaves every entry as it was.
    std::optional<PlayerData> stats;
    // An empty stats entry counts as absent: it is neither decrypted nor deleted.
    if (store.HasKey(statsKey)) {
        const std::string text = store.GetString(statsKey);
        if (!text.empty()) stats = GameStateJson::ReadPlayer(TextEncryptor::Decrypt(text));
    }
    // Optional keeps a stored 0 apart from a missing entry: 0 coins are migrated as 0, while no
    // entry leaves the new state's own balance.
    std::optional<int> coins, bombs;
    if (store.HasKey(coinsKey)) coins = ReadOldCount(coinsKey, "coins");
    if (store.HasKey(bombsKey)) bombs = ReadOldCount(bombsKey, "bombs");

    GameState g;
    if (stats) {
        g.Player = *stats;
        Logger::Log("Migrated stats. Deleting old stats key (" + statsKey + ").");
        store.DeleteKey(statsKey);
    }
    if (coins) {
        g.Currency.Coins = *coins;
        Logger::Log("Migrated coins. Deleting old coins key (" + coinsKey + ").");
        store.DeleteKey(coinsKey);
    }
    if (bombs) {
        // Overwrites the count of a bomb item the new state already has, so the inventory does not
        // end up with two; one is added just when none is found.
        auto bomb = std::find_if(g.Inventory.begin(), g.Inventory.end(),
                                 [](const auto& item) { return item.Class == Constants::ItemClassBomb; });
        if (bomb != g.Inventory.end())
            bomb->Count = *bombs;
        else
            g.Inventory.push_back(DefaultItems::Bomb(*bombs, Constants::BombCost));
        Logger::Log("Migrated bombs. Deleting old bombs key (" + bombsKey + ").");
        store.DeleteKey(bombsKey);
    }

    // The state is replaced when at least one entry was found; otherwise memory stays untouched
    // and the following load decides what to start with.
    if (stats || coins || bombs) {
        // The deletions above are only in memory; this flush writes them with the new record.
        SetState(std::move(g));
        SaveLocal();
        Logger::Log("Migration complete");
    } else {
        Logger::Log("Nothing to migrate");
    }
}

std::optional<std::string> SaveData::LoadOnStartup() {
    // Migration has a try block of its own, so an unreadable older entry does not keep the current
    // record from loading.
    try {
        MigrateFromOld();
    } catch (const std::exception& e) {
        Logger::LogException(Exception(std::string("Old save entries could not be migrated and were left in place: ") +
                                           e.what(),
                                       "SaveData", "MigrateFromOld"));
    }
    // After a migration this reads back the record just written, which also puts the migrated
    // numbers through the range check: 1200000 coins would come back as 999999.
    try {
        // Written back in range at once, so the next start has nothing more to report.
        if (LoadStored()) SaveLocal();
        return std::nullopt;
    } catch (const std::exception& e) {
        // Keep the unreadable record before anything can overwrite it, then start afresh.
        auto& store = Store();
        // Next picks the name while the bad entry is still in place; then come the copy, the
        // deletion and one flush for both.
        const std::string backupKey = BackupKey::Next(store, Key());
        store.SetString(backupKey, store.GetString(Key()));
        store.DeleteKey(Key());
        // If the flush fails, the file still holds the old record, while the copy and the deletion
        // wait in memory for a later write. The message below tells the two cases apart.
        const bool kept = StoreFlush::OrReport("the backup of an unreadable save record");
        // The new state is not saved here; the main entry stays absent until the next SaveLocal.
        SetState(GameState());
        SaveRecordState::Current().IsLoaded = true;
        const std::string where =
            kept ? "it was kept under the preference entry \"" + backupKey + "\""
                 : "it stays in the preference file as it was, which cannot be written now (" +
                       store.LastFlushError() + "), and goes to the entry \"" + backupKey +
                       "\" once it can";
        Logger::LogException(Exception(std::string("The stored save record could not be read (") + e.what() + "); " +
                                           where + "; the game starts from a new state",
                                       "SaveData", "LoadLocal"));
        return backupKey;
    }
}

}  // namespace Kestrune::DataPersistence
