// kestrune-save, run as a separate process on a data folder of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "SaveToolFixture.h"
#include "game/persistence/GameStateJson.h"
#include "game/persistence/SaveData.h"
#include "game/persistence/TextEncryptor.h"
#include "game/persistence/SealedEntry.h"

namespace Kestrune::DataPersistence {
namespace {

using Kestrune::Test::ChildResult;

// Show ends the JSON with a newline for the terminal, while export writes the stored text alone,
// so the two expectations differ by that one character.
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
    // Spread over lines and without some of the record's fields, such as Player, so the tool
    // cannot just store the text as it was given.
    const auto file = Write("edited.json", R"({
        "Currency": {"Coins": 99999, "Gems": 12},
        "Inventory": [{"Id": "bomb_0", "Name": "Bomb", "Count": 9, "Cost": 50, "CurrencyKey": "CN", "Class": "Bomb"}],
        "LastLogin": "2024-01-02T03:04:05Z"
    })");
    ChildResult imported = Tool({"import", file.string()});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Err;

    // The store still holds what it read before the tool ran; it has to be opened again to see the
    // imported record.
    Restart();
    SaveData::LoadLocal();
    EXPECT_EQ(SaveData::State().Currency, CurrencyData(99999, 12));
    ASSERT_EQ(SaveData::State().Inventory.size(), 1u);
    EXPECT_EQ(SaveData::State().Inventory[0].Count, 9);
    // Stored compact, in the key order the game writes.
    const auto stored = SealedEntry::Read(Store().Values(), SaveData::Key());
    EXPECT_EQ(stored.State, SealedEntry::Seal::Valid);
    // Equal to a fresh Write of the loaded state, so the stored text is the game's full form and
    // not the edited file's layout.
    EXPECT_EQ(TextEncryptor::Decrypt(stored.Text), GameStateJson::Write(SaveData::State()));
}

TEST_F(SaveToolTest, InvalidImportIsRefusedAndChangesNothing) {
    SaveSample(321);
    const std::string before = Kestrune::Test::ReadWholeFile(PrefsFile());
    // Each text fails at another point: nothing to parse, broken JSON, a list where an object
    // belongs, a text for a number, and a text that is no date.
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
    // A file that is not there gets its own message, apart from one that was read but holds no
    // valid record.
    ChildResult missing = Tool({"import", (m_Scratch / "absent.json").string()});
    EXPECT_NE(missing.ExitCode, 0);
    EXPECT_NE(missing.Err.find("cannot read"), std::string::npos);
    EXPECT_EQ(Kestrune::Test::ReadWholeFile(PrefsFile()), before);
}

// The folder is built up step by step, and each step gets past the previous message: no file, then
// a file without a record, then a record that does not decrypt.
TEST_F(SaveToolTest, ShowExplainsWhatIsMissingOrUnreadable) {
    ChildResult empty = Tool({"show"});
    EXPECT_NE(empty.ExitCode, 0);
    EXPECT_NE(empty.Err.find("no preference file"), std::string::npos) << empty.Err;

    // Any other entry will do here; it makes the file exist while the record is still absent.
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
    // Drops the store first, so this process has no store open on the file it is about to
    // overwrite.
    m_Stores = {};
    const std::string garbage = "{\"format\": \"kestrune-prefs\", \"entries\": [cut off";
    std::ofstream(PrefsFile(), std::ios::binary | std::ios::trunc) << garbage;
    // Names in the data folder, sorted because directory iteration has no fixed order. Comparing
    // them catches a copy set aside or a temporary file left behind, which a check of the file's
    // content would miss.
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = files();
    // A valid record, so that a refused import can only be due to the preference file.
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

// Records the game's loader keeps aside: show must say so, with the loader's own reason, and
// never print them as if they were fine.
TEST_F(SaveToolTest, ShowRefusesWhatTheGamesLoaderRefusesAndSaysWhy) {
    // All are valid JSON and encrypted properly, so only the loader's checks on types and values
    // can refuse them. The last number, 12345678901, is above 2147483647 and does not fit a 32-bit
    // int.
    const char* records[] = {
        "42",
        "[1,2,3]",
        "null",
        "\"a text\"",
        R"({"Currency":{"Coins":"lots"}})",
        R"({"Player":["Ann"]})",
        R"({"Inventory":{"Id":"bomb_0"}})",
        R"({"LastLogin":"yesterday"})",
        R"({"Currency":{"Coins":12345678901}})",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        Store().DeleteAll();
        Store().SetString(SaveData::Key(), TextEncryptor::Encrypt(record));
        ASSERT_TRUE(Store().Flush());
        std::string loaderSays;
        try {
            // Runs the loader in this process on the same record to get its reason. The tool's
            // output is then searched for that text, so the two cannot come to differ unnoticed.
            SaveData::LoadLocal();
        } catch (const std::exception& e) {
            loaderSays = e.what();
        }
        // Needed for the search below: an empty text is found in any string, so without a reason
        // that check would pass whatever the tool said.
        ASSERT_FALSE(loaderSays.empty()) << "the game's loader takes this record";

        ChildResult shown = Tool({"show"});
        EXPECT_NE(shown.ExitCode, 0);
        EXPECT_TRUE(shown.Out.empty()) << shown.Out;
        EXPECT_NE(shown.Err.find("the game would keep this save record aside"), std::string::npos) << shown.Err;
        EXPECT_NE(shown.Err.find(loaderSays), std::string::npos) << shown.Err << " / " << loaderSays;
    }
}

TEST_F(SaveToolTest, AFolderInPlaceOfThePreferenceFileIsCalledAFolder) {
    m_Stores = {};
    std::filesystem::remove(PrefsFile());
    std::filesystem::create_directory(PrefsFile());
    const auto record = Write("record.json", GameStateJson::Write(GameState()));
    const std::vector<std::string> commands[] = {{"show"}, {"import", record.string()}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        ChildResult r = Tool(command);
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("is a folder, not a regular file"), std::string::npos) << r.Err;
        // A folder must not be mistaken for a file without content.
        EXPECT_EQ(r.Err.find("empty file"), std::string::npos) << r.Err;
        EXPECT_TRUE(std::filesystem::is_directory(PrefsFile()));
    }
}

struct SpecialFileCase {
    const char* Name;
    bool InPlaceOfThePreferenceFile;  // else in place of the file to import
    // Creates the special file at the given path, where nothing may exist yet: mkfifo and
    // create_symlink both fail on a path already taken.
    std::function<void(const std::filesystem::path&)> Place;
    const char* Said;
};

// A pipe or a device where a file is expected: refused at once, never waited on or read.
TEST_F(SaveToolTest, SpecialFilesAreRefusedWithoutWaitingOnThemOrReadingThem) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here, so a tool that just opens the file would hang.
    auto fifo = [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    // Reading /dev/zero never reaches an end, so a tool that reads the whole file would not
    // finish.
    auto endless = [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); };
    const std::vector<SpecialFileCase> cases = {
        {"preference file that is a pipe", true, fifo, "is a named pipe (FIFO), not a regular file"},
        {"preference file linked to an endless device", true, endless, "is a symbolic link to a character device"},
        {"import file that is a pipe", false, fifo, "is a named pipe (FIFO), not a regular file"},
        {"import file linked to an endless device", false, endless, "is a symbolic link to a character device"},
        {"import file that is a folder", false, [](auto& p) { std::filesystem::create_directory(p); },
         "is a folder, not a regular file"},
    };
    const std::string goodRecord = GameStateJson::Write(GameState());
    for (const SpecialFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Stores = {};
        // Clears what the previous case placed. remove_all does not follow symbolic links, so it
        // removes the link and leaves the device alone.
        std::filesystem::remove_all(PrefsFile());
        const auto importFile = m_Scratch / "special.json";
        std::filesystem::remove_all(importFile);
        if (c.InPlaceOfThePreferenceFile) {
            c.Place(PrefsFile());
            // The file to import is valid here, so the refusal has to come from the preference
            // file.
            Write("special.json", goodRecord);
        } else {
            c.Place(importFile);
        }
        std::vector<std::vector<std::string>> commands = {{"import", importFile.string()}};
        // Show takes no import file, so it is run only when the preference file is the special
        // one.
        if (c.InPlaceOfThePreferenceFile) commands.push_back({"show"});
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0]);
            std::vector<std::string> args = command;
            args.insert(args.begin(), m_Tool.string());
            args.insert(args.end(), {"--data-dir", m_Dir.string()});
            // Started through RunChild, with the tool's path and data folder added by hand, to set
            // a time limit: {"show"} becomes the tool, show, --data-dir and the folder. A tool
            // that hangs then fails the test instead of blocking it.
            ChildResult r = Kestrune::Test::RunChild(args, m_Scratch, 20);
            EXPECT_FALSE(r.TimedOut) << "kestrune-save waited on the file or read it without end";
            EXPECT_NE(r.ExitCode, 0);
            EXPECT_NE(r.Err.find(c.Said), std::string::npos) << r.Err;
        }
        // Left as it is, and nothing kept aside.
        const auto placed = c.InPlaceOfThePreferenceFile ? PrefsFile() : importFile;
        // symlink_status looks at the link itself; plain exists() would follow it and answer for
        // the device.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(placed)));
        // Catches a tool that put an ordinary file in place of the pipe, link or folder.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(placed)));
        // Files kept aside carry this mark in their name.
        for (const auto& entry : std::filesystem::directory_iterator(m_Dir))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace Kestrune::DataPersistence
