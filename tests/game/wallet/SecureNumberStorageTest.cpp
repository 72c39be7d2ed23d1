/*
 * Checks a stored counter whose slot is chosen by a type argument, from the key name down to the
 * text in the preference store. The tests change a slot through Add and Use, or plant text in it
 * directly, then compare three views of the result: the value Get returns, the stored text and the
 * events received. A change is clamped to 0..999999, and only a value that really differs is
 * written and announced. Planted text raises no event, which lets a test set a start value
 * unnoticed.
 */
#include "game/wallet/SecureNumberStorage.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/StringHash.h"
#include "game/persistence/SaveStoreFixture.h"
#include "game/services/Exception.h"

namespace Kestrune {

// Slot names: only the short type name counts, so these two share one slot.
namespace Managers {
class CoinsManager;
}
namespace Elsewhere {
class CoinsManager;
}
namespace {
struct Tally;
}
// Declared only, like the classes above: the tests need the type's name and never an object of it.
template <typename T>
struct Wrapper;

namespace {

using CoinsSlot = SecureNumberStorage<Managers::CoinsManager>;
using TallySlot = SecureNumberStorage<Tally>;

class SecureNumberStorageTest : public Test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        m_Subscription = TallySlot::OnCountChanged.Subscribe([this](int v) { m_Events.push_back(v); });
    }
    static std::string TallyKey() { return Engine::StringHash::HashedKey("encrypted_tally_count"); }

    std::vector<int> m_Events;
    // Declared after m_Events so that it is destroyed first, while the vector its callback writes
    // to still exists.
    Engine::Subscription m_Subscription;
};

TEST_F(SecureNumberStorageTest, SlotKeyIsTheHashOfTheLowerCasedShortTypeName) {
    EXPECT_EQ(CoinsSlot::KeyName(), "encrypted_coinsmanager_count");
    EXPECT_EQ(TallySlot::KeyName(), "encrypted_tally_count");
    // The namespace is cut only in front of the outer name; the template argument keeps its own,
    // in lower case.
    EXPECT_EQ(SecureNumberStorage<Wrapper<Managers::CoinsManager>>::KeyName(),
              "encrypted_wrapper<kestrune::managers::coinsmanager>_count");
    CoinsSlot::Add(3);
    EXPECT_TRUE(Store().HasKey("-672295454"));  // the hash of encrypted_coinsmanager_count
}

TEST_F(SecureNumberStorageTest, FreshInstallReadsZeroAndWritesNothingForNoChange) {
    EXPECT_EQ(TallySlot::Get(), 0);
    EXPECT_FALSE(TallySlot::HasSavedValue());
    TallySlot::Add(0);
    TallySlot::Use(5);  // 0 - 5 clamps to 0: still no change
    EXPECT_TRUE(m_Events.empty());
    EXPECT_FALSE(TallySlot::HasSavedValue());
    // Not even an empty preference file may appear, so a change that comes to nothing must skip
    // the flush as well as the write.
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(SecureNumberStorageTest, AddStoresTheCipherTextFlushedAndAnnouncesIt) {
    TallySlot::Add(5);
    EXPECT_EQ(m_Events, std::vector<int>{5});
    EXPECT_TRUE(TallySlot::HasSavedValue());
    const std::string stored = Store().GetString(TallyKey());
    EXPECT_EQ(stored.size(), 24u);
    EXPECT_EQ(TextEncryptor::Decrypt(stored), "5");

    Restart();  // flushed at once: a new process reads it from disk
    EXPECT_EQ(Store().GetString(TallyKey()), stored);
    EXPECT_EQ(TallySlot::Get(), 5);
}

TEST_F(SecureNumberStorageTest, ChangesClampToRangeAndUnchangedValuesAreNotWritten) {
    struct Case {
        const char* name;
        int start;
        bool add;
        int amount;
        int expected;
    };
    // The extreme amounts need arithmetic wider than int: 999999 + INT_MAX is 2148483646 and 10 -
    // INT_MIN is 2147483658, both above INT_MAX, and both must end at 999999 instead of wrapping
    // to a negative number and clamping to 0.
    const Case cases[] = {
        {"use more than held leaves 0", 3, false, 10, 0},
        {"add saturates", 0, true, 2000000, 999999},
        {"add near INT_MAX does not wrap", 999999, true, INT_MAX, 999999},
        {"use INT_MIN does not wrap", 10, false, INT_MIN, 999999},
        {"negative add lowers", 7, true, -3, 4},
        {"negative use raises", 7, false, -3, 10},
        {"add to the top", 999990, true, 9, 999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written past the slot's own methods, so each case starts from its own number whatever
        // the case before left, and Add or Use has to read it from the store.
        Store().SetString(TallyKey(), TextEncryptor::Encrypt(std::to_string(c.start)));
        m_Events.clear();
        c.add ? TallySlot::Add(c.amount) : TallySlot::Use(c.amount);
        EXPECT_EQ(TallySlot::Get(), c.expected);
        // One event with the clamped value, or none if the value stayed: adding INT_MAX to 999999
        // changes nothing and so announces nothing.
        EXPECT_EQ(m_Events, (c.expected == c.start ? std::vector<int>{} : std::vector<int>{c.expected}));
    }
}

TEST_F(SecureNumberStorageTest, UseToZeroThenUseAgainTouchesNothing) {
    TallySlot::Add(3);
    // Asks for more than is held: 3 - 10 clamps to 0, and the event carries that 0, not the -7.
    TallySlot::Use(10);
    EXPECT_EQ(m_Events, (std::vector<int>{3, 0}));
    // Gone from disk: a write would bring the file back.
    std::filesystem::remove(PrefsFile());
    TallySlot::Use(1);
    EXPECT_EQ(m_Events, (std::vector<int>{3, 0}));
    EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(SecureNumberStorageTest, TypesWithTheSameShortNameShareOneSlot) {
    std::vector<int> elsewhereEvents;
    auto sub = SecureNumberStorage<Elsewhere::CoinsManager>::OnCountChanged.Subscribe(
        [&](int v) { elsewhereEvents.push_back(v); });
    CoinsSlot::Add(40);
    EXPECT_EQ(SecureNumberStorage<Elsewhere::CoinsManager>::Get(), 40);
    // 40 - 15 leaves 25, seen through both types. The subscriber above hears this change but not
    // the earlier 40, which was announced on the event of CoinsSlot.
    SecureNumberStorage<Elsewhere::CoinsManager>::Use(15);
    EXPECT_EQ(CoinsSlot::Get(), 25);
    // Each type argument has its own event.
    EXPECT_EQ(elsewhereEvents, std::vector<int>{25});
}

TEST_F(SecureNumberStorageTest, PlainDecimalSlotsOfOldBuildsReadAsNumbers) {
    // Unencrypted and padded with spaces, yet read as 12; the next change stores 13 as cipher
    // text, which converts the slot.
    Store().SetString(TallyKey(), " 12 ");
    EXPECT_EQ(TallySlot::Get(), 12);
    TallySlot::Add(1);
    EXPECT_EQ(TextEncryptor::Decrypt(Store().GetString(TallyKey())), "13");
}

TEST_F(SecureNumberStorageTest, UnreadableSlotFailsAndIsLeftAlone) {
    // Two ways to be unreadable: text that is neither a number nor cipher text, and cipher text
    // that decrypts to something other than a number.
    const std::string texts[] = {"not a count", TextEncryptor::Encrypt("five")};
    for (const auto& text : texts) {
        Store().SetString(TallyKey(), text);
        EXPECT_THROW(TallySlot::Get(), Exception);
        EXPECT_THROW(TallySlot::Add(1), Exception);
        // Add has to fail before it writes. Treating the slot as 0 would replace the text with a
        // count of 1 and lose what was there.
        EXPECT_EQ(Store().GetString(TallyKey()), text);
    }
    EXPECT_TRUE(m_Events.empty());
}

}  // namespace
}  // namespace Kestrune
