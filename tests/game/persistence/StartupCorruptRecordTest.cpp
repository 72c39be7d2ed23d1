// The game executable itself, started on a data folder whose save record cannot be read: it
// must start, keep the bad record under a backup entry and report it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

class StartupCorruptRecordTest : public Kestrune::Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        m_Game = std::filesystem::path(bin ? bin : ".") / "app" / "kestrune" / "kestrune";
        ASSERT_TRUE(std::filesystem::exists(m_Game)) << m_Game << " is not built";
        m_Scratch = std::filesystem::temp_directory_path() / (m_Dir.filename().string() + "-scratch");
        std::filesystem::create_directories(m_Scratch);
    }
    void TearDown() override {
        SaveStoreTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(m_Scratch, ec);
    }

    // Starts the game offscreen, offline and silent for a few frames, as a player would start it.
    // `prefix` goes before the game's path (to run it as another user).
    Kestrune::Test::ChildResult StartGame(const std::filesystem::path& screenshot,
                                          std::vector<std::string> prefix = {}) {
        Kestrune::Test::ScopedEnv audio("KESTRUNE_AUDIO", "silent");
        std::vector<std::string> args = {m_Game.string(), "--data-dir", m_Dir.string(), "--offline", "--size", "270x480",
                                         "--screenshot", screenshot.string(), "--after", "0.2"};
        args.insert(args.begin(), prefix.begin(), prefix.end());
        return Kestrune::Test::RunChild(args, m_Scratch, 60);
    }

    std::vector<std::string> BackupKeys() {
        std::vector<std::string> keys;
        for (const auto& [key, value] : Store().Values())
            if (key.rfind(SaveData::CorruptBackupPrefix(), 0) == 0) keys.push_back(key);
        return keys;
    }

    std::filesystem::path m_Game, m_Scratch;
};

TEST_F(StartupCorruptRecordTest, GameStartsKeepsTheBadRecordAsideAndReportsIt) {
    GameState progress;
    progress.Currency.Coins = 7777;
    const std::string cipher = TextEncryptor::Encrypt(GameStateJson::Write(progress));
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"garbage", "%%not a save record, only noise%%"},
        {"truncated cipher text", cipher.substr(0, cipher.size() - 6)},
        {"valid cipher text of invalid JSON", TextEncryptor::Encrypt(R"({"Player":{"Name":"Ann",)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        Store().SetString(SaveData::Key(), c.stored);
        ASSERT_TRUE(Store().Flush());
        m_Stores = {};  // the game owns the folder while it runs
        std::error_code ec;
        std::filesystem::remove(m_Dir / "crashes.jsonl", ec);

        const auto screenshot = m_Scratch / "started.png";
        std::filesystem::remove(screenshot, ec);
        const Kestrune::Test::ChildResult run = StartGame(screenshot);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_TRUE(std::filesystem::exists(screenshot)) << "the game did not get as far as drawing a frame";

        Restart();
        const auto backups = BackupKeys();
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_EQ(Store().GetString(backups[0]), c.stored);
        // Whatever the game keeps under the record key now is a record it can read.
        if (SaveData::HasLocal()) {
            ASSERT_NO_THROW(SaveData::LoadLocal());
            EXPECT_EQ(SaveData::State().Currency.Coins, 500);
        }

        const auto reports = CrashReports();
        const auto report = std::find_if(reports.begin(), reports.end(),
                                         [](const nlohmann::json& r) { return r.value("target_site", "") == "LoadLocal"; });
        ASSERT_NE(report, reports.end()) << "no report about the unreadable record";
        EXPECT_NE((*report)["message"].get<std::string>().find(backups[0]), std::string::npos);
    }
}

// A pipe where the preference file belongs used to stop the game before its first frame.
TEST_F(StartupCorruptRecordTest, GameStartsPastANamedPipeInPlaceOfThePreferenceFile) {
    m_Stores = {};
    std::filesystem::remove(PrefsFile());
    ASSERT_EQ(::mkfifo(PrefsFile().c_str(), 0644), 0);
    const auto screenshot = m_Scratch / "started.png";
    const Kestrune::Test::ChildResult run = StartGame(screenshot);
    ASSERT_FALSE(run.TimedOut) << "the game waited on the pipe";
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_TRUE(std::filesystem::exists(screenshot));

    // Kept aside as the pipe it was, and reported.
    int pipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_Dir)) {
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 && entry.is_fifo()) ++pipes;
    }
    EXPECT_EQ(pipes, 1);
    const auto reports = CrashReports();
    const auto report = std::find_if(reports.begin(), reports.end(), [](const nlohmann::json& r) {
        return r.value("message", "").find("is a named pipe (FIFO)") != std::string::npos;
    });
    EXPECT_NE(report, reports.end()) << "no report about the pipe";
}

// With nowhere to write a crash report or a backup, the player's terminal is told.
TEST_F(StartupCorruptRecordTest, OnAReadOnlyDataFolderTheGameTellsItsTerminalWhatWasUnreadable) {
    struct Case {
        const char* Name;
        std::function<void()> Spoil;
        std::vector<const char*> Said;
    };
    const Case cases[] = {
        {"unreadable record",
         [&] {
             Store().SetString(SaveData::Key(), "%%not a save record%%");
             ASSERT_TRUE(Store().Flush());
             m_Stores = {};
         },
         {"The stored save record could not be read", "cannot be written now"}},
        {"unreadable preference file",
         [&] {
             m_Stores = {};
             std::ofstream(PrefsFile(), std::ios::trunc) << "{\"format\": \"kestrune-prefs\", \"entries\": [cut";
         },
         {"is unreadable", "could not be kept aside"}},
    };
    // Root writes anywhere, so the game then runs as nobody, for whom the folder is read-only too.
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        if (!std::filesystem::exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
        prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        std::filesystem::permissions(m_Scratch, std::filesystem::perms::all);
    }
    using std::filesystem::perms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Spoil();
        const std::string before = Kestrune::Test::ReadWholeFile(PrefsFile());
        std::filesystem::permissions(m_Dir, perms::owner_read | perms::owner_exec | perms::group_read |
                                                perms::group_exec | perms::others_read | perms::others_exec);
        const Kestrune::Test::ChildResult run = StartGame(m_Scratch / "started.png", prefix);
        std::filesystem::permissions(m_Dir, perms::owner_all, std::filesystem::perm_options::add);

        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        for (const char* said : c.Said) EXPECT_NE(run.Err.find(said), std::string::npos) << run.Err;
        EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), before);  // nothing lost, nothing changed
        EXPECT_TRUE(CrashReports().empty());
        std::filesystem::remove(PrefsFile());
        Restart();
    }
}

}  // namespace
}  // namespace Kestrune::DataPersistence
