/*
 * Plants damaged text under the save record's key, or damages the preference file itself, and
 * checks that the game still starts. The record tests write the text through the store, flush it,
 * reopen the stores with Restart() and let SaveData::LoadOnStartup() come upon it. The bad text
 * must then sit unchanged under a backup key, the state must be a new game's, and a crash report
 * must name the backup. Reopening between the steps makes the checks depend on what reached the
 * disk.
 */
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

class CorruptRecordTest : public Test::SaveStoreTest {
protected:
    // Puts text on disk under the record key, as a previous run (or a bad disk) left it.
    void LeaveRecord(const std::string& text) {
        // Empties the store, so a backup from an earlier case cannot be taken for this one's.
        Store().DeleteAll();
        Store().SetString(SaveData::Key(), text);
        ASSERT_TRUE(Store().Flush());
        Restart();
    }
    std::vector<std::string> BackupKeys(Engine::PreferenceStore& store) {
        // The store has no key listing; backups are found through the file itself.
        std::vector<std::string> keys;
        std::ifstream in(PrefsFile());
        const auto doc = nlohmann::json::parse(in);
        for (const auto& entry : doc["entries"]) {
            const std::string key = entry.value("key", "");
            if (key.rfind(SaveData::CorruptBackupPrefix(), 0) == 0 && store.HasKey(key)) keys.push_back(key);
        }
        return keys;
    }
};

TEST_F(CorruptRecordTest, UnreadableRecordIsKeptAsideReportedAndTheGameStartsFresh) {
    GameState good;
    good.Currency.Coins = 4321;
    const std::string cipher = TextEncryptor::Encrypt(GameStateJson::Write(good));
    struct Case {
        const char* name;
        std::string stored;
    };
    // Each text fails at a different stage: decoding, decrypting, parsing, or reading the fields.
    // Eight Base64 characters carry four to six bytes, so the cut cipher text is no longer a
    // multiple of the 16-byte AES block.
    const Case cases[] = {
        {"garbage", "this is not a save record at all"},
        {"truncated cipher text", cipher.substr(0, cipher.size() - 8)},
        {"cipher text of invalid JSON", TextEncryptor::Encrypt(R"({"Player":{"Name":"A")")},
        {"cipher text of JSON of the wrong shape", TextEncryptor::Encrypt(R"({"Currency":{"Coins":"lots"}})")},
        {"a plain number", "42"},
    };
    // Reports pile up over the cases, because LeaveRecord() clears the store and not the reports.
    size_t reportsBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LeaveRecord(c.stored);

        std::optional<std::string> backup;
        ASSERT_NO_THROW(backup = SaveData::LoadOnStartup());
        ASSERT_TRUE(backup);
        EXPECT_EQ(backup->rfind(SaveData::CorruptBackupPrefix(), 0), 0u);
        EXPECT_TRUE(SaveData::IsLoaded());
        // The encrypted good state held 4321 coins, so a damaged record that was partly accepted
        // would show here.
        EXPECT_EQ(SaveData::State().Currency.Coins, 500);
        EXPECT_EQ(SaveData::State().Inventory, GameState().Inventory);

        // Still there after a restart, byte for byte, and the game goes on from a new record.
        Restart();
        EXPECT_EQ(Store().GetString(*backup), c.stored);
        EXPECT_FALSE(SaveData::HasLocal());
        ASSERT_NO_THROW(SaveData::LoadOnStartup());
        SaveData::SaveLocal();
        EXPECT_EQ(Store().GetString(*backup), c.stored);

        const auto reports = CrashReports();
        // Two starts have run since the record was planted, so one new report also shows that the
        // second start had nothing to report.
        ASSERT_EQ(reports.size(), reportsBefore + 1);
        const std::string message = reports.back()["message"];
        EXPECT_NE(message.find(*backup), std::string::npos) << message;
        EXPECT_EQ(reports.back()["target_site"], "LoadLocal");
        reportsBefore = reports.size();
    }
}

TEST_F(CorruptRecordTest, EveryUnreadableRecordGetsItsOwnBackup) {
    const std::string texts[] = {"first bad record", "second bad record", "third bad record"};
    // The store is not cleared between rounds, unlike in LeaveRecord(), so a backup key used twice
    // would lose an earlier text.
    for (const auto& text : texts) {
        Store().SetString(SaveData::Key(), text);
        Store().Flush();
        Restart();
        SaveData::LoadOnStartup();
    }
    std::vector<std::string> kept;
    // BackupKeys() reads the file with no flush before it, so LoadOnStartup() itself must have put
    // the last backup on disk.
    for (const auto& key : BackupKeys(Store())) kept.push_back(Store().GetString(key));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad record", "second bad record", "third bad record"}));
}

// The whole preference file unreadable (a bad disk, an edit by hand): the store keeps the file
// aside, the data folder reports it, and the game still starts.
TEST_F(CorruptRecordTest, UnreadablePreferenceFileIsKeptAsideAndReported) {
    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 2500;
    SaveData::SaveLocal();
    m_Stores = {};
    const std::string garbage = "{\"format\": \"kestrune-prefs\", \"entries\": [trunc";
    std::ofstream(PrefsFile(), std::ios::trunc) << garbage;

    Restart();
    ASSERT_TRUE(Store().LastOpenError());
    ASSERT_TRUE(Store().CorruptCopy());
    EXPECT_EQ(Kestrune::Test::ReadWholeFile(*Store().CorruptCopy()), garbage);
    ASSERT_EQ(CrashReports().size(), 1u);
    ASSERT_NO_THROW(SaveData::LoadOnStartup());
    EXPECT_EQ(SaveData::State().Currency.Coins, 500);
}

TEST_F(CorruptRecordTest, ReportNeverQuotesTheRecordOrTheKey) {
    GameState secretive;
    secretive.Player.Name = "VerySpecificName";
    const std::string plain = GameStateJson::Write(secretive);
    // Cut before encrypting, not after: the text decrypts properly and fails only as JSON, when
    // the player's name is already in plain text.
    LeaveRecord(TextEncryptor::Encrypt(plain.substr(0, plain.size() - 1)));
    SaveData::LoadOnStartup();
    const std::string report = CrashReports().back().dump();
    EXPECT_EQ(report.find("VerySpecificName"), std::string::npos);
    // Searching for the first 16 characters also catches a report that quotes just the start of
    // the key.
    EXPECT_EQ(report.find(TextEncryptor::SecretKey().substr(0, 16)), std::string::npos);
}

}  // namespace
}  // namespace Kestrune::DataPersistence
