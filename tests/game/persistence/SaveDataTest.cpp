/*
 * Checks how the save record is loaded at start-up, written, deleted and reset, and how three
 * older entries are merged into it. The tests plant entries in a preference store in a temporary
 * folder, call SaveData, then look at the state in memory, the store and the log. State and store
 * both come from the fixture, so a test that must prove something reached the disk calls Restart()
 * and looks again. Start-up migrates only when no record exists, so a record left in the store
 * changes which path runs.
 */
#include "game/persistence/SaveData.h"

#include <gtest/gtest.h>

#include "SaveStoreFixture.h"
#include "engine/core/StringHash.h"
#include "game/battle/Bomb.h"
#include "game/persistence/GameStateJson.h"
#include "game/services/Exception.h"
#include "game/services/Logger.h"
#include "game/wallet/SecureNumberStorage.h"
#include "game/persistence/SealedEntry.h"

namespace Kestrune {
namespace Managers {
// Declared only, as the template argument that selects the old coins slot; no definition is needed
// for that.
class CoinsManager;
}
namespace DataPersistence {
namespace {

// The old entries lie under hashed keys, and the migration log prints these hashed forms, so the
// expected log lines are built from the same constants.
const std::string StatsKey = Engine::StringHash::HashedKey("Stats");
const std::string CoinsKey = Engine::StringHash::HashedKey("encrypted_coinsmanager_count");
const std::string BombsKey = Engine::StringHash::HashedKey("BombsInventory_One");

class SaveDataTest : public Test::SaveStoreTest {
protected:
    // Runs f with the logger's information lines captured and returns them.
    template <typename F>
    std::string Logged(F&& f) {
        // Verbose is on only around f, and the captured text is returned for searching. f is
        // expected to return normally, as nothing here ends the capture if it throws.
        Logger::SetVerbose(true);
        ::testing::internal::CaptureStderr();
        f();
        Logger::SetVerbose(false);
        return ::testing::internal::GetCapturedStderr();
    }
    // Goes through SealedEntry instead of a plain GetString, so each use also checks that the
    // saved entry carries a valid seal.
    std::string StoredPlainText() {
        const auto opened = SealedEntry::Read(Store().Values(), SaveData::Key());
        EXPECT_EQ(opened.State, SealedEntry::Seal::Valid);
        return TextEncryptor::Decrypt(opened.Text);
    }
};

// The literal is pinned on purpose: with another hash or key name, records already on disk would
// no longer be found.
TEST_F(SaveDataTest, RecordKeyIsTheHashedKeyOfDbSaveData) { EXPECT_EQ(SaveData::Key(), "1737700203"); }

// With neither a record nor old entries, migration is tried and finds nothing. The state then
// holds a new game's values, 500 coins and no gems, and not even the preference file is created.
TEST_F(SaveDataTest, FirstStartHasNothingToMigrateAndWritesNothing) {
    const std::string log = Logged([] { SaveData::LoadOnStartup(); });
    EXPECT_NE(log.find("Migrating from old save data"), std::string::npos);
    EXPECT_NE(log.find("Nothing to migrate"), std::string::npos);
    EXPECT_TRUE(SaveData::IsLoaded());
    const GameState& s = SaveData::State();
    EXPECT_EQ(s.Currency, CurrencyData(500, 0));
    EXPECT_EQ(s.Inventory, GameState().Inventory);
    EXPECT_EQ(s.ActivePieceId, "piece_design_0");
    EXPECT_FALSE(SaveData::HasLocal());
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

// Old layout: three separate entries, each taken over once and then deleted.
TEST_F(SaveDataTest, MigrationTakesOverTheOldEntries) {
    PlayerData oldStats;
    oldStats.Name = "Old Timer";
    oldStats.TotalGames = 20;
    oldStats.GameWins = 9;
    struct Case {
        const char* name;
        // No value means the entry is not stored at all, which differs from an entry holding an
        // empty text.
        std::optional<std::string> stats, coins, bombs;  // stored plain texts, encrypted below
        // What a case does not supply keeps the new state's value: "coins only" expects 4 bombs,
        // "bombs only" expects 500 coins.
        int expectCoins, expectBombs, expectGames;
        std::vector<std::string> logLines;
    };
    const Case cases[] = {
        {"coins only", std::nullopt, "1234", std::nullopt, 1234, 4, 0,
         {"Migrated coins. Deleting old coins key (" + CoinsKey + ").", "Migration complete"}},
        {"bombs only", std::nullopt, std::nullopt, "7", 500, 7, 0,
         {"Migrated bombs. Deleting old bombs key (" + BombsKey + ").", "Migration complete"}},
        {"all three", GameStateJson::WritePlayer(oldStats), "90", "2", 90, 2, 20,
         {"Migrated stats. Deleting old stats key (" + StatsKey + ").",
          "Migrated coins. Deleting old coins key (" + CoinsKey + ").",
          "Migrated bombs. Deleting old bombs key (" + BombsKey + ").", "Migration complete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the record migrated by the previous case; if it stayed, LoadOnStartup would
        // skip the migration.
        Store().DeleteAll();
        if (c.stats) Store().SetString(StatsKey, TextEncryptor::Encrypt(*c.stats));
        if (c.coins) Store().SetString(CoinsKey, TextEncryptor::Encrypt(*c.coins));
        if (c.bombs) Store().SetString(BombsKey, TextEncryptor::Encrypt(*c.bombs));
        Store().Flush();
        Restart();

        const std::string log = Logged([] { SaveData::LoadOnStartup(); });
        size_t at = 0;
        for (const auto& line : c.logLines) {
            // Each search starts where the previous line was found, so the lines must appear in
            // this order: stats, coins, bombs, then completion. After a miss, at is npos and the
            // later searches fail too.
            at = log.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\nin:\n" << log;
        }
        EXPECT_FALSE(Store().HasKey(StatsKey) || Store().HasKey(CoinsKey) || Store().HasKey(BombsKey));

        Restart();  // the migrated record and the deletions are on disk
        EXPECT_FALSE(Store().HasKey(StatsKey) || Store().HasKey(CoinsKey) || Store().HasKey(BombsKey));
        SaveData::LoadLocal();
        const GameState& s = SaveData::State();
        EXPECT_EQ(s.Currency.Coins, c.expectCoins);
        EXPECT_EQ(s.Player.TotalGames, c.expectGames);
        ASSERT_EQ(s.Inventory.size(), 4u);  // no second bomb record
        // The count goes into the existing first item, at cost 50, in place of the default bomb.
        EXPECT_EQ(s.Inventory[0], Bomb::Create(c.expectBombs, 50));
        if (c.stats) {
            EXPECT_EQ(s.Player.Name, "Old Timer");
        }
    }
}

TEST_F(SaveDataTest, MigrationReadsCountsInTheSlotFormat) {
    SecureNumberStorage<Managers::CoinsManager>::Add(777);  // the old coins slot, as old builds wrote it
    // Called directly, without LoadOnStartup, on a slot filled through the storage class itself,
    // so the migration has to understand that class's own format and not just a text encrypted by
    // the test.
    SaveData::MigrateFromOld();
    EXPECT_EQ(SaveData::State().Currency.Coins, 777);
    EXPECT_FALSE(SecureNumberStorage<Managers::CoinsManager>::HasSavedValue());
}

// An entry that is present but empty counts as nothing to migrate. The 3 gems are a marker: they
// would be gone if the migration had replaced the state before finding that out.
TEST_F(SaveDataTest, EmptyOldStatsEntryIsNeitherTakenNorDeleted) {
    Store().SetString(StatsKey, "");
    SaveData::LoadLocal();
    SaveData::State().Currency.Gems = 3;
    const std::string log = Logged([] { SaveData::MigrateFromOld(); });
    EXPECT_NE(log.find("Nothing to migrate"), std::string::npos);
    EXPECT_TRUE(Store().HasKey(StatsKey));
    EXPECT_EQ(SaveData::State().Currency.Gems, 3);  // state stays as it was
    EXPECT_FALSE(SaveData::HasLocal());
}

// The two amounts differ so that the source shows: 321 comes from the record, 1234 would mean the
// old entry was taken. The old entry is left alone even though it could be read.
TEST_F(SaveDataTest, ExistingRecordSkipsMigrationAndLeavesOldEntries) {
    GameState stored;
    stored.Currency.Coins = 321;
    Store().SetString(SaveData::Key(), TextEncryptor::Encrypt(GameStateJson::Write(stored)));
    Store().SetString(CoinsKey, TextEncryptor::Encrypt("1234"));
    const std::string log = Logged([] { SaveData::LoadOnStartup(); });
    EXPECT_NE(log.find("Local save already exists, migration skipped."), std::string::npos);
    EXPECT_EQ(log.find("Migrating from old save data"), std::string::npos);
    EXPECT_EQ(TextEncryptor::Decrypt(Store().GetString(CoinsKey)), "1234");
    EXPECT_EQ(SaveData::State().Currency.Coins, 321);
}

// Migration is all or nothing. The stats could be read, but the coins cannot, so neither entry is
// deleted and no record is written; without a record, a later start tries again.
TEST_F(SaveDataTest, UnreadableOldEntryChangesNothingAndStartUpGoesOn) {
    PlayerData stats;
    stats.TotalGames = 5;
    const std::string statsText = TextEncryptor::Encrypt(GameStateJson::WritePlayer(stats));
    Store().SetString(StatsKey, statsText);
    Store().SetString(CoinsKey, "written with another key");
    Store().Flush();
    EXPECT_THROW(SaveData::MigrateFromOld(), Exception);
    // The readable stats entry must not be lost because the coins entry was not.
    EXPECT_EQ(Store().GetString(StatsKey), statsText);
    EXPECT_FALSE(SaveData::HasLocal());

    // The same failure that throws from MigrateFromOld does not escape from start-up, which goes
    // on with the default 500 coins.
    EXPECT_FALSE(SaveData::LoadOnStartup());
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
    Restart();
    EXPECT_EQ(Store().GetString(StatsKey), statsText);
    EXPECT_EQ(Store().GetString(CoinsKey), "written with another key");
    const auto reports = CrashReports();
    // One report in total for the two attempts, the direct call and the start-up.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0]["message"].get<std::string>().find("left in place"), std::string::npos);
}

TEST_F(SaveDataTest, SaveLocalWritesTheExactJsonFlushedWithLocalTime) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 640;
    // Set as UTC while LastSaved gets local time, so the reload has to keep the kind of each date
    // apart.
    SaveData::State().LastLogin = DateTime::UtcNow();
    std::string log = Logged([] { SaveData::SaveLocal(); });
    const GameState& s = SaveData::State();
    EXPECT_EQ(s.LastSaved.Kind(), DateTimeKind::Local);
    // Built after SaveLocal, since saving stamps LastSaved and an earlier text would not match the
    // stored one.
    const std::string json = GameStateJson::Write(s);
    EXPECT_EQ(StoredPlainText(), json);
    EXPECT_NE(log.find("Saving local data: " + json), std::string::npos);

    Restart();
    log = Logged([] { SaveData::LoadLocal(); });
    EXPECT_NE(log.find("Loading local data: " + json), std::string::npos);
    EXPECT_EQ(SaveData::State(), s);
    EXPECT_EQ(SaveData::State().LastLogin.Kind(), DateTimeKind::Utc);
}

// A new state has four items and the record only one. One item after loading shows that the list
// is replaced, not merged or appended to.
TEST_F(SaveDataTest, StoredItemListReplacesTheDefaults) {
    GameState stored;
    stored.Inventory = {Bomb::Create(2)};
    Store().SetString(SaveData::Key(), TextEncryptor::Encrypt(GameStateJson::Write(stored)));
    SaveData::LoadLocal();
    ASSERT_EQ(SaveData::State().Inventory.size(), 1u);
    EXPECT_EQ(SaveData::State().Inventory[0].Count, 2);
}

// Deleting touches the stored record only: 42 coins stay in memory. After the restart the record
// is still gone, so the deletion reached the disk, and loading falls back to 500.
TEST_F(SaveDataTest, DeleteLocalRemovesTheRecordButKeepsTheStateInMemory) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 42;
    SaveData::SaveLocal();
    SaveData::DeleteLocal();
    EXPECT_FALSE(SaveData::HasLocal());
    EXPECT_EQ(SaveData::State().Currency.Coins, 42);
    Restart();
    EXPECT_FALSE(SaveData::HasLocal());
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
}

TEST_F(SaveDataTest, ResetWritesANewState) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 42;
    // An empty list is saved first, so the four items found at the end can only come from the
    // reset.
    SaveData::State().Inventory.clear();
    SaveData::SaveLocal();
    SaveData::Reset();
    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
    EXPECT_EQ(SaveData::State().Inventory.size(), 4u);
}

TEST_F(SaveDataTest, LoadLocalReplacesTheStateObjectAndFailsWithoutChangingIt) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 77;
    // This decrypts well but is JSON cut short, so the failure comes from parsing. The 77 coins
    // must survive it: the state may be replaced only once the whole record has been read.
    Store().SetString(SaveData::Key(), TextEncryptor::Encrypt("{\"Currency\":"));
    EXPECT_THROW(SaveData::LoadLocal(), Exception);
    EXPECT_EQ(SaveData::State().Currency.Coins, 77);
}

}  // namespace
}  // namespace DataPersistence
}  // namespace Kestrune
