// A preference file the store refuses as a whole still holds entries that read: those stay, and
// only the entries that cannot be kept (unreadable, ambiguous, too large) are set aside, in the
// copy of the file as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/StoreFile.h"
#include "engine/prefs/TempFolder.h"

namespace Kestrune::Engine {
namespace {

using Testing::TempFolder;

std::string FileOf(const std::string& entries) {
    return R"({"format":"kestrune-prefs","version":1,"entries":[)" + entries + "]}";
}

TEST(PreferenceSalvage, OnlyTheEntriesThatCannotBeKeptAreSetAside) {
    const std::string good = R"({"key":"coins","int":800},{"key":"name","text":"Ana"})";
    const std::string huge = R"({"key":"snapshot","text":")" + std::string(StoreFile::MaxBytes + 1024, 'x') + R"("})";
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* SetAside;  // in the report
    };
    const Case cases[] = {
        {"one entry past the file's bound", FileOf(good + "," + huge), "'snapshot' is too large"},
        {"one huge entry first", FileOf(huge + "," + good), "'snapshot' is too large"},
        {"an int holding text", FileOf(good + R"(,{"key":"sounds","int":"on"})"), "int value is not an integer"},
        {"an entry without a key", FileOf(R"({"name":"x","int":1},)" + good), "has no key"},
        {"a key twice", FileOf(good + R"(,{"key":"music","int":1},{"key":"music","int":0})"), "'music' appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const auto file = folder / "prefs.json";
        TempFolder::WriteBytes(file, c.Bytes);

        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("coins"), 800);
        EXPECT_EQ(store.GetString("name"), "Ana");
        EXPECT_EQ(store.Values().size(), 2u);
        ASSERT_TRUE(store.LastOpenError());
        EXPECT_NE(store.LastOpenError()->find(c.SetAside), std::string::npos) << store.LastOpenError()->substr(0, 300);
        // The file as it was, set-aside entries and all, is kept.
        ASSERT_TRUE(store.CorruptCopy());
        EXPECT_EQ(TempFolder::ReadBytes(*store.CorruptCopy()), c.Bytes);

        // The next flush writes what stayed; the store opens cleanly after it.
        ASSERT_TRUE(store.Flush());
        PreferenceStore reopened(file);
        EXPECT_FALSE(reopened.LastOpenError());
        EXPECT_EQ(reopened.GetInt("coins"), 800);
        EXPECT_EQ(reopened.Values().size(), 2u);
    }
}

TEST(PreferenceSalvage, AFileThatIsNoStoreAtAllStillStartsEmpty) {
    for (const std::string& bytes : {std::string("not json"), std::string(R"({"format":"other","entries":[]})"),
                                    FileOf(R"({"key":"coins","int":800})").substr(0, 40)}) {
        EXPECT_FALSE(PreferenceStore::Salvage(bytes)) << bytes;
    }
}

}  // namespace
}  // namespace Kestrune::Engine
