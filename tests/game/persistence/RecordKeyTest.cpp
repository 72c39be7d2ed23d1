// The save record's key when the build gives none: one per data folder, in its credential store,
// shared by every process and every build that opens the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "BuildSettings.h"
#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "engine/prefs/CredentialStore.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/RecordKey.h"
#include "game/persistence/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

namespace fs = std::filesystem;
using Kestrune::Test::ChildResult;
using Kestrune::Test::ScopedEnv;

fs::path BinDir() {
    const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
    return fs::path(bin ? bin : ".");
}

// Every file of a folder (names and contents), to show that a tool changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = Kestrune::Test::ReadWholeFile(entry.path());
    return files;
}

// Runs without KESTRUNE_SECRET_KEY, as a player's game does; skipped when the build bakes a key.
class RecordKeyTest : public Kestrune::Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        if (*BuildSettings::SecretKey)
            GTEST_SKIP()
                << "this build was configured with KESTRUNE_SECRET_KEY: the data folder keeps no key";
        // Outside the data folder, so the child processes' output never counts as a change there.
        m_Scratch = m_Dir.string() + "-scratch";
        fs::create_directories(m_Scratch);
    }
    void TearDown() override {
        SaveStoreTest::TearDown();
        std::error_code ec;
        if (!m_Scratch.empty()) fs::remove_all(m_Scratch, ec);
    }

    // The key as it is on disk in `dir`'s credential store; empty when there is none.
    static std::string KeptKey(const fs::path& dir) {
        auto entries = Engine::CredentialStore::ReadEntries(DataFolder::CredentialFile(dir));
        auto it = entries.find(RecordKey::CredentialName);
        return it == entries.end() ? std::string() : it->second;
    }
    ChildResult Tool(const fs::path& tool, std::vector<std::string> args, const fs::path& dir) {
        args.insert(args.begin(), tool.string());
        args.push_back("--data-dir");
        args.push_back(dir.string());
        return Kestrune::Test::RunChild(std::move(args), m_Scratch);
    }
    ChildResult SaveTool(std::vector<std::string> args) {
        return Tool(BinDir() / "app/kestrune-save/kestrune-save", std::move(args), m_Dir);
    }
    ChildResult Game() {
        ScopedEnv audio("KESTRUNE_AUDIO", "silent");
        return Kestrune::Test::RunChild(
            {(BinDir() / "app/kestrune/kestrune").string(), "--data-dir", m_Dir.string(), "--offline",
             "--size", "270x480", "--screenshot", (m_Scratch / "shot.png").string(), "--after", "0.2"},
            m_Scratch);
    }
    fs::path Record(int coins) {
        GameState state;
        state.Currency.Coins = coins;
        const auto file = m_Scratch / ("record-" + std::to_string(coins) + ".json");
        std::ofstream(file, std::ios::binary) << GameStateJson::Write(state);
        return file;
    }
    static int CoinsIn(const std::string& json) { return GameStateJson::Read(json).Currency.Coins; }

    ScopedEnv m_NoRunKey{TextEncryptor::SecretKeyVariable, std::nullopt};
    fs::path m_Scratch;
};

TEST_F(RecordKeyTest, EachDataFolderMakesItsKeyOnceOwnerOnlyAndKeepsIt) {
    const std::string key = KeptKey(m_Dir);
    ASSERT_FALSE(key.empty()) << "opening the folder's stores made no key";
    EXPECT_TRUE(std::regex_match(key, std::regex("[A-Za-z0-9+/]{43}="))) << "not a 44-character Base64 text";
    EXPECT_EQ(TextEncryptor::SecretKey(), key);
    struct stat info {};
    ASSERT_EQ(::stat(DataFolder::CredentialFile(m_Dir).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    SaveData::LoadLocal();
    SaveData::State().Currency.Coins = 4321;
    SaveData::SaveLocal();
    for (int reopen = 0; reopen < 2; ++reopen) {
        Restart();
        EXPECT_EQ(KeptKey(m_Dir), key);
        SaveData::LoadLocal();
        EXPECT_EQ(SaveData::State().Currency.Coins, 4321);
    }

    // Another folder has a key of its own, and the first one's key is back once it reopens.
    const fs::path other = m_Dir / "other";
    {
        auto stores = DataFolder::OpenStores(other);
        EXPECT_NE(KeptKey(other), key);
        EXPECT_EQ(TextEncryptor::SecretKey(), KeptKey(other));
    }
    Restart();
    EXPECT_EQ(TextEncryptor::SecretKey(), key);

    // Nothing the game writes about itself repeats the key.
    for (const auto& [name, text] : Snapshot(m_Dir)) {
        if (name == DataFolder::CredentialFileName || name.rfind("other/credentials", 0) == 0) continue;
        EXPECT_EQ(text.find(key.substr(0, 16)), std::string::npos) << name;
    }
}

TEST_F(RecordKeyTest, AKeyFromTheRunWinsAndLeavesTheFolderWithoutOne) {
    const std::string runKey = "run-key-0123456789abcdefghijklmnopqrstuvwxyz=";
    ScopedEnv given(TextEncryptor::SecretKeyVariable, runKey);
    const fs::path fresh = m_Dir / "fresh";
    auto stores = DataFolder::OpenStores(fresh);
    EXPECT_EQ(TextEncryptor::SecretKey(), runKey);
    EXPECT_TRUE(KeptKey(fresh).empty());
}

TEST_F(RecordKeyTest, WithoutADataFolderTheProcessKeepsOneKeyOfItsOwn) {
    m_Stores = {};
    const std::string a = TextEncryptor::SecretKey(), b = TextEncryptor::SecretKey();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RecordKey::Generate());
    EXPECT_EQ(TextEncryptor::Decrypt(TextEncryptor::Encrypt("plain")), "plain");
}

// The game, then kestrune-save, then the game again: separate processes of this build, one key.
TEST_F(RecordKeyTest, TheGameAndTheSaveToolShareTheFoldersKey) {
    m_Stores = {};
    fs::remove_all(m_Dir / DataFolder::CredentialFileName);
    fs::remove_all(DataFolder::PreferenceFile(m_Dir));

    ChildResult game = Game();
    ASSERT_EQ(game.ExitCode, 0) << game.Err;
    const std::string key = KeptKey(m_Dir);
    ASSERT_FALSE(key.empty()) << "the game made no key in its data folder";

    ChildResult imported = SaveTool({"import", Record(2468).string()});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err;
    ChildResult again = Game();
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    ChildResult shown = SaveTool({"show"});
    ASSERT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_EQ(CoinsIn(shown.Out), 2468);  // the game read the record, rather than setting it aside
    EXPECT_EQ(KeptKey(m_Dir), key);
    for (const auto* out : {&game, &imported, &again, &shown}) {
        EXPECT_EQ(out->Out.find(key.substr(0, 16)), std::string::npos);
        EXPECT_EQ(out->Err.find(key.substr(0, 16)), std::string::npos);
    }

    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency.Coins, 2468);
    for (const auto& [name, value] : Store().Values())
        EXPECT_NE(name.rfind(SaveData::CorruptBackupPrefix(), 0), 0u) << "the game kept the record aside";
}

TEST_F(RecordKeyTest, TheSaveToolWithoutTheFoldersKeyExplainsAndChangesNothing) {
    SaveData::LoadLocal();
    SaveData::SaveLocal();
    m_Stores = {};
    const auto credentials = DataFolder::CredentialFile(m_Dir);
    struct Case {
        const char* name;
        std::string credentialFile;  // empty: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"no credential file", "", "no save-record key"},
        {"no key in it", R"({"format": "kestrune-credentials", "version": 1, "entries": []})",
         "no save-record key"},
        {"unreadable", R"({"format": "kestrune-credentials", "entries": [cut)", "unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(credentials);
        if (!c.credentialFile.empty()) std::ofstream(credentials, std::ios::binary) << c.credentialFile;
        const auto before = Snapshot(m_Dir);
        ChildResult shown = SaveTool({"show"});
        EXPECT_NE(shown.ExitCode, 0);
        EXPECT_NE(shown.Err.find(c.says), std::string::npos) << shown.Err;
        EXPECT_TRUE(shown.Out.empty());
        EXPECT_EQ(Snapshot(m_Dir), before);
    }
    // An import would move the unreadable file aside and lose the old key with it: refused.
    const auto before = Snapshot(m_Dir);
    ChildResult imported = SaveTool({"import", Record(5).string()});
    EXPECT_NE(imported.ExitCode, 0);
    EXPECT_NE(imported.Err.find("Nothing was imported"), std::string::npos) << imported.Err;
    EXPECT_EQ(Snapshot(m_Dir), before);
}

// The test command builds two trees of the same source (build/release, build/asan). A record one
// build's kestrune-save writes, the other's reads: neither has a key of its own.
TEST_F(RecordKeyTest, ARecordWrittenByOneBuildIsReadByAnother) {
    const char* env = std::getenv("KESTRUNE_SOURCE_DIR");
    const fs::path src = env && *env ? env : KESTRUNE_TEST_SOURCE_DIR;
    const fs::path own = fs::weakly_canonical(BinDir());
    fs::path other;
    std::error_code ec;
    for (const auto& tree : fs::directory_iterator(src / "build", ec)) {
        const fs::path tool = tree.path() / "app/kestrune-save/kestrune-save";
        if (fs::weakly_canonical(tree.path()) == own || !fs::exists(tool)) continue;
        // A tree configured with a key of its own, or by an older source that made one, does not apply.
        const std::string settings = Kestrune::Test::ReadWholeFile(tree.path() / "generated/BuildSettings.h");
        if (settings.find("SecretKey = \"\";") == std::string::npos) continue;
        other = tool;
        break;
    }
    if (other.empty()) GTEST_SKIP() << "no other build tree without a key under " << (src / "build");

    m_Stores = {};
    const fs::path mine = BinDir() / "app/kestrune-save/kestrune-save";
    ASSERT_EQ(Tool(mine, {"import", Record(1357).string()}, m_Dir).ExitCode, 0);
    ChildResult read = Tool(other, {"show"}, m_Dir);
    ASSERT_EQ(read.ExitCode, 0) << other << ": " << read.Err;
    EXPECT_EQ(CoinsIn(read.Out), 1357);

    ASSERT_EQ(Tool(other, {"import", Record(9753).string()}, m_Dir).ExitCode, 0);
    ChildResult back = Tool(mine, {"show"}, m_Dir);
    ASSERT_EQ(back.ExitCode, 0) << back.Err;
    EXPECT_EQ(CoinsIn(back.Out), 9753);
}

}  // namespace
}  // namespace Kestrune::DataPersistence
