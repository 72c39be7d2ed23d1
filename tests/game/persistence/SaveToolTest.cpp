// kestrune-save, run as a separate process on a data folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChildProcess.h"
#include "SaveStoreFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/wallet/TextEncryptor.h"

namespace Kestrune::DataPersistence {
namespace {

using Kestrune::Test::ChildResult;

class SaveToolTest : public Kestrune::Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        const char* bin = std::getenv("KESTRUNE_TEST_BIN_DIR");
        m_Tool = std::filesystem::path(bin ? bin : ".") / "app" / "kestrune-save" / "kestrune-save";
        ASSERT_TRUE(std::filesystem::exists(m_Tool)) << m_Tool << " is not built";
        m_Scratch = m_Dir / "scratch";
        std::filesystem::create_directories(m_Scratch);
    }
    ChildResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), m_Tool.string());
        args.push_back("--data-dir");
        args.push_back(m_Dir.string());
        return Kestrune::Test::RunChild(std::move(args), m_Scratch);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = m_Scratch / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string SaveSample(int coins) {
        SaveData::LoadLocal();
        SaveData::State().Currency.Coins = coins;
        SaveData::SaveLocal();
        return GameStateJson::Write(SaveData::State());
    }

    std::filesystem::path m_Tool, m_Scratch;
};

TEST_F(SaveToolTest, ShowAndExportGiveTheExactStoredJson) {
    const std::string json = SaveSample(812);
    ChildResult shown = Tool({"show"});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_EQ(shown.Out, json + "\n");

    const auto file = m_Scratch / "export.json";
    ChildResult exported = Tool({"export", file.string()});
    EXPECT_EQ(exported.ExitCode, 0) << exported.Err;
    EXPECT_EQ(Kestrune::Test::ReadWholeFile(file), json);
}

TEST_F(SaveToolTest, ImportReplacesTheRecordInTheGamesForm) {
    SaveSample(10);
    const auto file = Write("edited.json", R"({
        "Currency": {"Coins": 99999, "Gems": 12},
        "Inventory": [{"Id": "bomb_0", "Name": "Bomb", "Count": 9, "Cost": 50, "CurrencyKey": "CN", "Class": "Bomb"}],
        "LastLogin": "2024-01-02T03:04:05Z"
    })");
    ChildResult imported = Tool({"import", file.string()});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err;

    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency, CurrencyData(99999, 12));
    ASSERT_EQ(SaveData::State().Inventory.size(), 1u);
    EXPECT_EQ(SaveData::State().Inventory[0].Count, 9);
    // Stored compact, in the key order the game writes.
    EXPECT_EQ(TextEncryptor::Decrypt(Store().GetString(SaveData::Key())), GameStateJson::Write(SaveData::State()));
}

TEST_F(SaveToolTest, InvalidImportIsRefusedAndChangesNothing) {
    SaveSample(321);
    const std::string before = Kestrune::Test::ReadWholeFile(PrefsFile());
    const char* bad[] = {"", "{not json", "[1,2,3]", R"({"Currency":{"Coins":"a lot"}})",
                         R"({"LastSaved":"last tuesday"})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ChildResult r = Tool({"import", Write("bad.json", text).string()});
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("is not a save record the game can read"), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("Nothing was changed"), std::string::npos) << r.Err;
        EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), before);
    }
    ChildResult missing = Tool({"import", (m_Scratch / "absent.json").string()});
    EXPECT_NE(missing.ExitCode, 0);
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos);
    EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), before);
}

TEST_F(SaveToolTest, ShowExplainsWhatIsMissingOrUnreadable) {
    ChildResult empty = Tool({"show"});
    EXPECT_NE(empty.ExitCode, 0);
    EXPECT_NE(empty.Err.find("no preference file"), std::string::npos) << empty.Err;

    Store().SetString("sounds", "1");
    Store().Flush();
    ChildResult noRecord = Tool({"show"});
    EXPECT_NE(noRecord.ExitCode, 0);
    EXPECT_NE(noRecord.Err.find("no save record"), std::string::npos) << noRecord.Err;

    Store().SetString(SaveData::Key(), "scrambled beyond repair");
    Store().Flush();
    ChildResult unreadable = Tool({"show"});
    EXPECT_NE(unreadable.ExitCode, 0);
    EXPECT_NE(unreadable.Err.find("does not decrypt"), std::string::npos) << unreadable.Err;
    EXPECT_TRUE(unreadable.Out.empty());
}

// A support tool must not change the folder it only looks at, nor the one it refuses to change.
TEST_F(SaveToolTest, AnUnreadablePreferenceFileIsLeftExactlyAsItIs) {
    m_Stores = {};
    const std::string garbage = "{\"format\": \"kestrune-prefs\", \"entries\": [cut off";
    std::ofstream(PrefsFile(), std::ios::binary | std::ios::trunc) << garbage;
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files();
    const auto record = Write("record.json", GameStateJson::Write(GameState()));
    const std::vector<std::string> commands[] = {
        {"show"}, {"export", (m_Scratch / "out.json").string()}, {"import", record.string()}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        ChildResult r = Tool(command);
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("unreadable"), std::string::npos) << r.Err;
        EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), garbage);
        EXPECT_EQ(files(), before);
    }
}

}  // namespace
}  // namespace Kestrune::DataPersistence
