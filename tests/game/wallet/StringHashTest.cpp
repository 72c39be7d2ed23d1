#include "engine/core/StringHash.h"

#include <gtest/gtest.h>

namespace Kestrune {
namespace {

// Stored preference keys are these numbers: if one changes, every player loses the entries
// saved under the old key. Values are CRC-32 (zlib) read as signed 32 bits.
TEST(StringHashTest, KeysAreTheSignedDecimalCrc32OfTheName) {
    struct Case {
        const char* text;
        int32_t hash;
        const char* key;
    };
    const Case cases[] = {
        {"", 0, "0"},
        {"a", -390611389, "-390611389"},
        {"123456789", -873187034, "-873187034"},  // the CRC-32 check value 0xCBF43926
        {"The quick brown fox jumps over the lazy dog", 1095738169, "1095738169"},
        {"$DB_SaveData", 1737700203, "1737700203"},
        {"encrypted_coinsmanager_count", -672295454, "-672295454"},
        {"Stats", -1769584466, "-1769584466"},
        {"BombsInventory_One", -1495679163, "-1495679163"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::StringHash::Hash(c.text), c.hash);
        EXPECT_EQ(Engine::StringHash::HashedKey(c.text), c.key);
    }
}

TEST(StringHashTest, HashesBytesNotTextUpToANul) {
    using namespace std::string_view_literals;
    EXPECT_NE(Engine::StringHash::Hash("ab\0c"sv), Engine::StringHash::Hash("ab"sv));
    EXPECT_NE(Engine::StringHash::Hash("Stats"), Engine::StringHash::Hash("stats"));
}

}  // namespace
}  // namespace Kestrune
