/*
 * Checks the preference store from typed values in memory to the JSON file and back. Most tests
 * change a store, flush it and open a second store on the same path, since only a new store shows
 * what reached the disk. Other tests plant damaged bytes, a stale temp file or a folder at the
 * path first, and check what opening reports, what it keeps aside and that the store still works
 * afterwards. Temporary folders keep the cases apart.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/TempFolder.h"

namespace Kestrune::Engine {
namespace {

using Testing::TempFolder;
using Value = PreferenceStore::Value;

// Checks that `key` holds exactly `expected`: the getter of its type returns it and the
// getters of the other types fall back.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& expected) {
    // A missing key ends only this helper, not the calling test, so the remaining cases still run.
    ASSERT_TRUE(store.HasKey(key)) << key;
    // The fallbacks -7, -7.5 and "fallback" are values that no case stores, so getting one back
    // proves the getter refused the type rather than converted the value.
    if (const int* i = std::get_if<int>(&expected)) {
        EXPECT_EQ(store.GetInt(key, -7), *i) << key;
        EXPECT_EQ(store.GetFloat(key, -7.5f), -7.5f) << key;
        EXPECT_EQ(store.GetString(key, "fallback"), "fallback") << key;
    } else if (const float* f = std::get_if<float>(&expected)) {
        float got = store.GetFloat(key, -7.5f);
        // NaN is unequal to itself, so EXPECT_EQ could not pass here.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << key;
        } else {
            EXPECT_EQ(got, *f) << key;
            // -0.0f == 0.0f holds, so a lost minus sign shows up only in the sign bit.
            EXPECT_EQ(std::signbit(got), std::signbit(*f)) << key;
        }
        EXPECT_EQ(store.GetInt(key, -7), -7) << key;
        EXPECT_EQ(store.GetString(key, "fallback"), "fallback") << key;
    } else {
        EXPECT_EQ(store.GetString(key, "fallback"), std::get<std::string>(expected)) << key;
        EXPECT_EQ(store.GetInt(key, -7), -7) << key;
        EXPECT_EQ(store.GetFloat(key, -7.5f), -7.5f) << key;
    }
}

struct TypedCase {
    const char* Name;
    std::function<void(PreferenceStore&)> Act;
    std::string Key;
    std::optional<Value> Expected;  // none: the key must be absent
};

// Each case acts on a fresh store and names one key to look up afterwards. The float extremes are
// there because a text form with too few digits would change them, and 3.0f because it must come
// back as a float and not as an int. The s suffix builds strings of known length: "a\0b\xff\xc3"s
// has five bytes, where a plain literal would end at the nul.
std::vector<TypedCase> TypedCases() {
    using namespace std::string_literals;
    return {
        {"int", [](auto& s) { s.SetInt("sounds", 1); }, "sounds", Value(1)},
        {"int min", [](auto& s) { s.SetInt("k", INT_MIN); }, "k", Value(INT_MIN)},
        {"int max", [](auto& s) { s.SetInt("k", INT_MAX); }, "k", Value(INT_MAX)},
        {"float tenth", [](auto& s) { s.SetFloat("volume", 0.1f); }, "volume", Value(0.1f)},
        {"float max", [](auto& s) { s.SetFloat("k", FLT_MAX); }, "k", Value(FLT_MAX)},
        {"float denormal", [](auto& s) { s.SetFloat("k", FLT_TRUE_MIN); }, "k", Value(FLT_TRUE_MIN)},
        {"float negative zero", [](auto& s) { s.SetFloat("k", -0.0f); }, "k", Value(-0.0f)},
        {"float infinity", [](auto& s) { s.SetFloat("k", -INFINITY); }, "k", Value(-INFINITY)},
        {"float nan", [](auto& s) { s.SetFloat("k", NAN); }, "k", Value(NAN)},
        {"float whole", [](auto& s) { s.SetFloat("k", 3.0f); }, "k", Value(3.0f)},
        {"text", [](auto& s) { s.SetString("name", "Ana"); }, "name", Value("Ana"s)},
        {"empty text", [](auto& s) { s.SetString("k", ""); }, "k", Value(""s)},
        {"unicode text", [](auto& s) { s.SetString("k", "Zoë 🎲 \"q\"\n"); }, "k", Value("Zoë 🎲 \"q\"\n"s)},
        {"text with nul and bad utf-8", [](auto& s) { s.SetString("k", "a\0b\xff\xc3"s); }, "k",
         Value("a\0b\xff\xc3"s)},
        {"odd key", [](auto& s) { s.SetInt("\xfe key with \"quotes\"", 5); }, "\xfe key with \"quotes\"",
         Value(5)},
        {"int replaced by text",
         [](auto& s) {
             // A key holds one value of one type, so the text takes the place of the int. The text
             // "4" must not read back as the number 4 either: GetInt has to give its fallback.
             s.SetInt("k", 4);
             s.SetString("k", "4");
         },
         "k", Value("4"s)},
        {"text replaced by float",
         [](auto& s) {
             s.SetString("k", "x");
             s.SetFloat("k", 2.5f);
         },
         "k", Value(2.5f)},
        {"deleted",
         [](auto& s) {
             s.SetInt("k", 4);
             s.DeleteKey("k");
         },
         "k", std::nullopt},
        {"deleting absent key", [](auto& s) { s.DeleteKey("never"); }, "never", std::nullopt},
        {"delete all",
         [](auto& s) {
             s.SetInt("a", 1);
             s.SetString("k", "x");
             s.DeleteAll();
         },
         "k", std::nullopt},
    };
}

TEST(PreferenceStore, TypedValuesInMemoryAndAfterReopen) {
    for (const auto& c : TypedCases()) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const auto file = folder / "prefs.json";
        PreferenceStore store(file);
        c.Act(store);
        ASSERT_TRUE(store.Flush()) << store.LastFlushError();
        PreferenceStore reopened(file);
        EXPECT_FALSE(reopened.LastOpenError()) << *reopened.LastOpenError();
        // The same checks run on the store that was written and on the one read back, which tells
        // a fault in the setters from one in the file format.
        for (const PreferenceStore* s : {&store, &reopened}) {
            if (c.Expected) {
                ExpectHolds(*s, c.Key, *c.Expected);
            } else {
                EXPECT_FALSE(s->HasKey(c.Key));
                EXPECT_EQ(s->GetInt(c.Key, 9), 9);
                EXPECT_EQ(s->GetString(c.Key, "none"), "none");
            }
        }
        // Catches entries gained or lost on the way through the file under a key that the case
        // does not look up.
        EXPECT_EQ(reopened.Values().size(), store.Values().size());
    }
}

TEST(PreferenceStore, FileIsVersionedJson) {
    TempFolder folder;
    PreferenceStore store(folder / "prefs.json");
    store.SetInt("music", 0);
    store.SetFloat("volume", 0.1f);
    ASSERT_TRUE(store.Flush());
    auto doc = nlohmann::json::parse(TempFolder::ReadBytes(folder / "prefs.json"));
    EXPECT_EQ(doc["version"], PreferenceStore::FormatVersion);
    ASSERT_EQ(doc["entries"].size(), 2u);
    // Readable by a person: the float is written as its shortest form.
    EXPECT_EQ(doc["entries"][1]["float"].dump(), "0.1");
}

TEST(PreferenceStore, UnflushedChangesAreNotOnDisk) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    PreferenceStore store(file);
    store.SetInt("kept", 1);
    store.SetInt("deleted later", 2);
    ASSERT_TRUE(store.Flush());
    // One change of each kind, an overwrite, an addition and a deletion, all left in memory until
    // the second flush.
    store.SetInt("kept", 100);
    store.SetString("added", "x");
    store.DeleteKey("deleted later");

    PreferenceStore other(file);
    EXPECT_EQ(other.GetInt("kept"), 1);
    EXPECT_FALSE(other.HasKey("added"));
    EXPECT_EQ(other.GetInt("deleted later"), 2);

    ASSERT_TRUE(store.Flush());
    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("kept"), 100);
    EXPECT_TRUE(after.HasKey("added"));
    EXPECT_FALSE(after.HasKey("deleted later"));
}

TEST(PreferenceStore, MissingFileStartsEmptyWithoutErrorAndFolderIsCreatedOnFlush) {
    TempFolder folder;
    const auto file = folder.Path() / "not" / "yet" / "prefs.json";
    PreferenceStore store(file);
    // No file is the normal first start and no error, unlike a file of zero bytes, which the
    // corrupt cases below expect to be refused as "empty file".
    EXPECT_FALSE(store.LastOpenError());
    EXPECT_TRUE(store.Values().empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // opening alone writes nothing
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Flush()) << store.LastFlushError();
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(PreferenceStore, FlushThatCannotWriteFailsAndKeepsTheOldFile) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore store(file);
    store.SetInt("a", 2);
    // A folder where the temp file must go makes the write fail on any user, root included.
    std::filesystem::create_directory(file.string() + ".tmp");
    // The entry inside keeps the folder from being removed by a plain delete, so the flush cannot
    // clear its way. The folder is made after `store` has opened, because opening removes a stale
    // temp file.
    std::filesystem::create_directory(file.string() + ".tmp/keep");
    EXPECT_FALSE(store.Flush());
    EXPECT_NE(store.LastFlushError(), "");
    // After the failed flush memory still has the new value 2, while a store opened from the file
    // sees the old 1.
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
}

TEST(PreferenceStore, StaleTempFileFromAKilledFlushIsIgnoredAndRemoved) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetString("name", "old");
        ASSERT_TRUE(store.Flush());
    }
    // The bytes stop in the middle of a member name, so a store that read them would report an
    // error. There is no flush in this test after they are planted: opening alone has to remove
    // the file.
    TempFolder::WriteBytes(file.string() + ".tmp", "{\"format\":\"kestrune-prefs\",\"ver");
    PreferenceStore store(file);
    EXPECT_FALSE(store.LastOpenError());
    EXPECT_EQ(store.GetString("name"), "old");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

struct CorruptCase {
    const char* Name;
    std::string Bytes;
    const char* Reason;  // part of the error text
};

// `head` ends right after "entries":, so each case that uses it supplies the list and the closing
// brace. `good` is a complete file; only its first half is used, as the truncated case.
std::vector<CorruptCase> CorruptCases() {
    using namespace std::string_literals;
    const std::string head = R"({"format":"kestrune-prefs","version":1,"entries":)";
    const std::string good = head + R"([{"key":"sounds","int":1},{"key":"name","text":"Ana"}]})";
    // The number cases lie just where a careless cast would hide the damage: 4294967296 is 2^32
    // and would become 0 in 32 bits, and 1e300 is far above the largest float, about 3.4e38. The
    // version numbers are written out, so a store that accepts version 2 needs a higher number in
    // "newer version".
    return {
        {"binary garbage", "\x89PNG\r\n\x1a\n\0\0\xff"s, "not valid JSON"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"empty", "", "empty file"},
        {"other json", R"({"sounds":1})", "not a preference file"},
        {"top-level array", "[1,2]", "not a preference file"},
        {"newer version", R"({"format":"kestrune-prefs","version":2,"entries":[]})",
         "version 2 is not supported"},
        {"entries not a list", head + R"({"sounds":{"int":1}}})", "entries missing"},
        {"int holding text", head + R"([{"key":"sounds","int":"1"}]})",
         "'sounds'): int value is not an integer"},
        {"int holding fraction", head + R"([{"key":"sounds","int":1.5}]})", "int value is not an integer"},
        {"int out of range", head + R"([{"key":"coins","int":4294967296}]})", "int value out of range"},
        {"float holding bool", head + R"([{"key":"volume","float":true}]})", "float value is not a number"},
        {"float out of range", head + R"([{"key":"volume","float":1e300}]})", "float out of range"},
        {"text holding number", head + R"([{"key":"name","text":5}]})", "text value is not a string"},
        {"unknown type", head + R"([{"key":"name","blob":5}]})", "no value of a known type"},
        {"two values", head + R"([{"key":"name","text":"a","int":1}]})", "must hold a key and one value"},
        {"no key", head + R"([{"name":"x","int":1}]})", "has no key"},
        {"duplicate key", head + R"([{"key":"a","int":1},{"key":"a","int":2}]})", "appears twice"},
        {"bad hex", head + R"([{"key":"a","text_hex":"zz"}]})", "bad text_hex"},
    };
}

TEST(PreferenceStore, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    for (const auto& c : CorruptCases()) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const auto file = folder / "prefs.json";
        TempFolder::WriteBytes(file, c.Bytes);

        PreferenceStore store(file);
        ASSERT_TRUE(store.LastOpenError());
        EXPECT_NE(store.LastOpenError()->find(c.Reason), std::string::npos) << *store.LastOpenError();
        EXPECT_NE(store.LastOpenError()->find("kept as"), std::string::npos) << *store.LastOpenError();
        EXPECT_TRUE(store.Values().empty());
        ASSERT_TRUE(store.CorruptCopy());
        EXPECT_EQ(store.CorruptCopy()->parent_path(), folder.Path());
        // rfind with position 0 matches only at the start, so this is a prefix test; the rest of
        // the name is left open.
        EXPECT_EQ(store.CorruptCopy()->filename().string().rfind("prefs.json.corrupt-", 0), 0u);
        EXPECT_EQ(TempFolder::ReadBytes(*store.CorruptCopy()), c.Bytes);
        // The damaged file was moved, not copied, which leaves the path free for the next flush.
        EXPECT_FALSE(std::filesystem::exists(file));

        // Life goes on with a fresh store; the copy stays.
        store.SetInt("sounds", 0);
        ASSERT_TRUE(store.Flush());
        PreferenceStore reopened(file);
        EXPECT_FALSE(reopened.LastOpenError());
        // The fallback 1 differs from the stored 0, so a 0 can only come from the file.
        EXPECT_EQ(reopened.GetInt("sounds", 1), 0);
        EXPECT_EQ(TempFolder::ReadBytes(*store.CorruptCopy()), c.Bytes);
    }
}

TEST(PreferenceStore, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    std::set<std::filesystem::path> copies;
    for (int i = 0; i < 3; ++i) {  // well within one second, so the time stamps are equal
        TempFolder::WriteBytes(file, "garbage " + std::to_string(i));
        // Opening moves the garbage away, so each pass writes a new file at the same path.
        PreferenceStore store(file);
        ASSERT_TRUE(store.CorruptCopy());
        copies.insert(*store.CorruptCopy());
    }
    // Equal paths would collapse in the set, so three entries mean three different names, and the
    // names need more than the time stamp to differ. Comparing the contents then shows that each
    // copy kept its own bytes.
    ASSERT_EQ(copies.size(), 3u);
    std::set<std::string> contents;
    for (const auto& copy : copies) contents.insert(TempFolder::ReadBytes(copy));
    EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST(PreferenceStore, UnreadablePathIsKeptAsideToo) {
    TempFolder folder;
    const auto file = folder / "prefs.json";
    std::filesystem::create_directory(file);  // not a file at all
    // Finding this file again under the new name shows that the folder was moved whole, with what
    // it held.
    TempFolder::WriteBytes(file / "inside", "x");
    PreferenceStore store(file);
    ASSERT_TRUE(store.LastOpenError());
    EXPECT_NE(store.LastOpenError()->find("not a regular file"), std::string::npos) << *store.LastOpenError();
    ASSERT_TRUE(store.CorruptCopy());
    EXPECT_EQ(TempFolder::ReadBytes(*store.CorruptCopy() / "inside"), "x");
    // With the folder out of the way, an ordinary file can be written at the same path.
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush()) << store.LastFlushError();
}

TEST(PreferenceStore, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    PreferenceStore& fallback = PreferenceStore::Current();
    EXPECT_TRUE(fallback.File().empty());
    EXPECT_TRUE(fallback.Flush());  // nothing to write, nothing fails

    TempFolder folder;
    PreferenceStore mine(folder / "prefs.json");
    PreferenceStore::SetCurrent(&mine);
    PreferenceStore::Current().SetInt("vibrations", 0);
    EXPECT_EQ(&PreferenceStore::Current(), &mine);
    EXPECT_TRUE(mine.HasKey("vibrations"));
    // The current store must stop being `mine` before that local is destroyed. The fallback then
    // returns as the same object, without the key that was set while `mine` stood in for it.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_EQ(&PreferenceStore::Current(), &fallback);
    EXPECT_FALSE(fallback.HasKey("vibrations"));
}

}  // namespace
}  // namespace Kestrune::Engine
