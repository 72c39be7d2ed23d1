/*
 * Checks both kinds of text that Decrypt takes: plain 32-bit integers, which come back normalised,
 * and Base64 cipher text made by Encrypt in 16-byte blocks. Anything else must throw Exception
 * rather than return a wrong value. The key comes from an environment variable, which ScopedEnv
 * sets for one scope at a time, so tests whose result depends on the key fix it first.
 */
#include "game/persistence/TextEncryptor.h"

#include <gtest/gtest.h>

#include <string>

#include "game/persistence/SaveStoreFixture.h"
#include "game/services/Exception.h"

namespace Kestrune {
namespace {

using Test::ScopedEnv;

// KeyBytes uses just the first sixteen characters of a longer key, so these two must differ there
// for the wrong-key test to mean anything.
constexpr const char* KeyA = "q3LmW8sT0vYbN2xRk5PzA7cD1eFgH4jK6uViO9wXyZ0=";
constexpr const char* KeyB = "Zm9vYmFyYmF6cXV4cXV1eGNvcmdlZ3JhdWx0Z2FycGx5";

// Old count slots hold plain decimal text; it must come back as a number without any cipher.
TEST(TextEncryptorTest, IntegerTextPassesThroughAsPlainDecimal) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Surrounding white space, a plus sign and leading zeros are dropped, and -0 becomes 0. The
    // last two values are the limits of a signed 32-bit integer.
    const Case cases[] = {
        {"42", "42"},         {"-0", "0"},        {"007", "7"},   {"+5", "5"},
        {" 12 ", "12"},       {"\t-3\r\n", "-3"}, {"0", "0"},     {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TextEncryptor::Decrypt(c.in), c.out);
    }
}

TEST(TextEncryptorTest, TextThatIsNeitherIntegerNorCipherTextIsAnError) {
    // Whether a garbage block unpads depends on the key: about one key in 256 would leave a final
    // byte of 1, which is valid padding.
    ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(KeyA));  // fixed, so padding checks are too
    const std::string valid = TextEncryptor::Encrypt("hello");
    // The first two lie one past the 32-bit limits and must be refused, not wrapped round.
    const char* notIntegers[] = {"2147483648", "-2147483649", "1 2", "--1", "+", "0x10", "12a"};
    for (const char* text : notIntegers) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextEncryptor::Decrypt(text), Exception);
    }
    // The cipher text of "hello" is one block, 24 characters. Cutting 4 leaves 20, which decode to
    // 15 bytes, and dropping the first leaves 23, which is no whole number of Base64 groups.
    const std::string broken[] = {
        "",                                     // no block at all
        "####",                                 // not Base64
        valid.substr(0, valid.size() - 4),      // truncated: not whole blocks
        valid.substr(1),                        // shifted Base64
        "AAAAAAAAAAAAAAAAAAAAAA==",             // one block that does not unpad
        "garbage that is certainly no record",  // spaces and letters
    };
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextEncryptor::Decrypt(text), Exception);
    }
}

TEST(TextEncryptorTest, RoundTripsAnyTextAndSizesFollowPkcs7) {
    // Lengths 15, 16 and 17 sit around the block boundary. The last text needs its explicit length
    // of 10, or it would end at the nul.
    const std::string texts[] = {"",
                                 "5",
                                 "fifteen bytes!!",
                                 "sixteen bytes!!!",
                                 "seventeen bytes!!",
                                 "Ünïcødé ✓ 名前",
                                 std::string(1000, 'x'),
                                 std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string cipher = TextEncryptor::Encrypt(text);
        // 15 bytes fit one block with a byte of padding, while 16 need a second: 32 bytes, so 4 *
        // (34 / 3) = 44 characters.
        const size_t blocks = text.size() / 16 + 1;  // PKCS #7 always adds padding
        EXPECT_EQ(cipher.size(), 4 * ((blocks * 16 + 2) / 3));
        EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(TextEncryptor::Decrypt(cipher), text);
    }
}

TEST(TextEncryptorTest, EmptyTextIsOneBlockOfPadding) {
    const std::string cipher = TextEncryptor::Encrypt("");
    // Sixteen bytes are five groups of three and one byte over, which gives 24 characters ending
    // in "==". Empty text thus has a cipher text of its own, while decrypting an empty string is
    // an error.
    EXPECT_EQ(cipher.size(), 24u);
    EXPECT_EQ(cipher.substr(22), "==");
    EXPECT_EQ(TextEncryptor::Decrypt(cipher), "");
}

TEST(TextEncryptorTest, KeyIsTheTextRepeatedToSixteenBytesNotDecoded) {
    struct Case {
        std::string secret;
        std::string bytes;
    };
    // "abc" goes in five times and then one more "a" to make 16. The accented letter is two bytes,
    // repeated eight times.
    const Case cases[] = {
        {KeyA, std::string(KeyA, 16)},
        {"abc", "abcabcabcabcabca"},
        {"exactly16bytes!!", "exactly16bytes!!"},
        {"é", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},  // UTF-8 bytes
    };
    for (const auto& c : cases) {
        const auto key = TextEncryptor::KeyBytes(c.secret);
        EXPECT_EQ(std::string(key.begin(), key.end()), c.bytes) << c.secret;
    }
    // An empty text can never be repeated up to sixteen bytes.
    EXPECT_THROW(TextEncryptor::KeyBytes(""), Exception);
}

TEST(TextEncryptorTest, RunEnvironmentKeyWinsAndOtherKeysCannotRead) {
    std::string cipherA;
    {
        ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(KeyA));
        EXPECT_EQ(TextEncryptor::SecretKey(), KeyA);
        cipherA = TextEncryptor::Encrypt("{\"Coins\":500}");
    }
    {
        ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(KeyB));
        EXPECT_NE(TextEncryptor::Encrypt("{\"Coins\":500}"), cipherA);
        EXPECT_THROW(TextEncryptor::Decrypt(cipherA), Exception);
    }
    // Reading the same cipher text again under the first key shows that the failure above came
    // from the key, not from the text.
    ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(KeyA));
    EXPECT_EQ(TextEncryptor::Decrypt(cipherA), "{\"Coins\":500}");
}

TEST(TextEncryptorTest, ErrorsNeverCarryTheKey) {
    ScopedEnv key(TextEncryptor::SecretKeyVariable, std::string(KeyA));
    try {
        TextEncryptor::Decrypt("AAAAAAAAAAAAAAAAAAAAAA==");
        FAIL() << "bad padding was accepted";
    } catch (const Exception& e) {
        // Looks for the first sixteen characters, the part used as key bytes, so a message quoting
        // only those is caught as well as one with the whole key.
        EXPECT_EQ(std::string(e.what()).find(std::string(KeyA, 16)), std::string::npos);
    }
}

}  // namespace
}  // namespace Kestrune
