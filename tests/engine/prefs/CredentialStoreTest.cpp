/*
 * Checks that credentials come back unchanged from a reopened store, that the file and the copy of
 * a corrupt one stay at mode 0600, and that open errors do not repeat secret bytes. Most tests
 * write through one store, flush, and then look at the disk or open a second store on the same
 * path. The last test swaps the process-wide current store and must put it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/prefs/CredentialStore.h"
#include "engine/prefs/TempFolder.h"

namespace Kestrune::Engine {
namespace {

using Testing::TempFolder;

// The mask keeps the setuid, setgid and sticky bits too, so a comparison with 0600 also rules
// those out. If stat fails, the expectation is recorded and the zeroed struct gives 0.
unsigned ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// Lets a test open the gates wide: a careless umask must not widen the file.
class ScopedUmask {
public:
    // umask() sets the new mask and returns the previous one. The mask belongs to the whole
    // process, so the destructor restores it even when an ASSERT leaves the test early.
    explicit ScopedUmask(mode_t mask) : m_Old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_Old); }

private:
    mode_t m_Old;
};

TEST(CredentialStore, GetSetHasDeleteSurviveReopen) {
    using namespace std::string_literals;
    TempFolder folder;
    const auto file = folder / "credentials.json";
    struct Step {
        const char* Key;
        std::optional<std::string> Value;  // none: delete
    };
    const Step steps[] = {
        {"AppleIdToken", "eyJhbGciOi.J9.sig"},
        {"GoogleServerAuthCode", "4/0AY0e-g7"},
        {"GoogleServerAuthCode", "4/second-code"},  // overwritten
        {"AppleIdToken", std::nullopt},             // deleted
        {"binary", "\x01\xff\0tail"s},              // any bytes survive
        {"empty", ""},                              // empty is a value, not absence
    };
    // A plain map run through the same steps serves as the model; the live store and the reopened
    // one must both agree with it.
    std::map<std::string, std::string> expected;
    CredentialStore store(file);
    for (const auto& step : steps) {
        if (step.Value) {
            store.Set(step.Key, *step.Value);
            expected[step.Key] = *step.Value;
        } else {
            store.Delete(step.Key);
            expected.erase(step.Key);
        }
    }
    ASSERT_TRUE(store.Flush()) << store.LastFlushError();
    CredentialStore reopened(file);
    EXPECT_FALSE(reopened.LastOpenError());
    for (const char* key : {"AppleIdToken", "GoogleServerAuthCode", "binary", "empty", "never set"}) {
        SCOPED_TRACE(key);
        for (const CredentialStore* s : {&store, &reopened}) {
            auto it = expected.find(key);
            EXPECT_EQ(s->Has(key), it != expected.end());
            EXPECT_EQ(s->Get(key), it != expected.end() ? std::optional(it->second) : std::nullopt);
        }
    }
    reopened.DeleteAll();
    ASSERT_TRUE(reopened.Flush());
    EXPECT_FALSE(CredentialStore(file).Has("GoogleServerAuthCode"));
}

TEST(CredentialStore, FileIsOwnerOnlyWhateverTheUmask) {
    ScopedUmask wideOpen(0);
    TempFolder folder;
    const auto file = folder / "credentials.json";
    CredentialStore store(file);
    store.Set("AppleIdToken", "token");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ModeOf(file), 0600u);
    // The second flush meets an existing file, a different path from creating one, and must end at
    // the same mode.
    store.Set("AppleIdToken", "token 2");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ModeOf(file), 0600u);
}

TEST(CredentialStore, WiderPermissionsAreNarrowedOnOpen) {
    TempFolder folder;
    const auto file = folder / "credentials.json";
    {
        CredentialStore store(file);
        store.Set("GoogleServerAuthCode", "code");
        ASSERT_TRUE(store.Flush());
    }
    // The rule is exactly 0600, not merely "no wider": 0400 grants less and still counts as
    // repaired. Each pass ends with the file at 0600, which is why the open after the loop has
    // nothing left to repair.
    for (unsigned wide : {0644u, 0666u, 0700u, 0400u}) {
        SCOPED_TRACE(wide);
        ASSERT_EQ(::chmod(file.c_str(), wide), 0);
        CredentialStore store(file);
        EXPECT_TRUE(store.PermissionsRepaired());
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(store.Get("GoogleServerAuthCode"), "code");
    }
    EXPECT_FALSE(CredentialStore(file).PermissionsRepaired());
}

TEST(CredentialStore, CorruptFileIsKeptAsideOwnerOnlyAndErrorsNeverQuoteValues) {
    const std::string secret = "SECRET-TOKEN-9f8e7d";
    const std::string head =
        R"({"format":"kestrune-credentials","version":1,"entries":[{"key":"AppleIdToken",)";
    const std::string cases[] = {
        head + R"("text":)" + secret + "}]}",             // unquoted: the JSON parser would quote it
        head + R"("text":")" + secret,                    // cut short inside the value
        head + R"("text":")" + secret + R"(","x":1}]})",  // extra member
        head + R"("text_hex":")" + secret + R"("}]})",    // not hex
        secret,
    };
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        const auto file = folder / "credentials.json";
        TempFolder::WriteBytes(file, bytes);
        ::chmod(file.c_str(), 0600);
        CredentialStore store(file);
        ASSERT_TRUE(store.LastOpenError());
        EXPECT_EQ(store.LastOpenError()->find(secret), std::string::npos) << *store.LastOpenError();
        EXPECT_NE(store.LastOpenError()->find("kept as"), std::string::npos);
        EXPECT_FALSE(store.Has("AppleIdToken"));
        ASSERT_TRUE(store.CorruptCopy());
        // The copy holds the original bytes, secret included, so its mode matters as much as that
        // of the store file.
        EXPECT_EQ(TempFolder::ReadBytes(*store.CorruptCopy()), bytes);
        EXPECT_EQ(ModeOf(*store.CorruptCopy()), 0600u);
    }
}

TEST(CredentialStore, CurrentIsAnInMemoryStoreUntilOneIsSet) {
    CredentialStore& fallback = CredentialStore::Current();
    EXPECT_TRUE(fallback.File().empty());
    TempFolder folder;
    CredentialStore mine(folder / "credentials.json");
    // `mine` is a local, so the current store has to be reset before it goes out of scope. The
    // checks in between are EXPECTs, which cannot skip the reset.
    CredentialStore::SetCurrent(&mine);
    CredentialStore::Current().Set("AppleIdToken", "t");
    EXPECT_EQ(mine.Get("AppleIdToken"), "t");
    CredentialStore::SetCurrent(nullptr);
    EXPECT_EQ(&CredentialStore::Current(), &fallback);
    EXPECT_FALSE(fallback.Has("AppleIdToken"));
}

}  // namespace
}  // namespace Kestrune::Engine
