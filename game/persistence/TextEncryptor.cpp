/*
 * Encrypts text to Base64 and back, looking the key text up each time a cipher is set up. Encrypt
 * runs the cipher and then Base64Encode; Decrypt lets integers through first, then undoes the two
 * steps in reverse. Both take a fresh context from NewCipher, so calls share no cipher state.
 * Failures are thrown as an Exception tagged "TextEncryptor".
 */
#include "game/persistence/TextEncryptor.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>

#include "BuildSettings.h"
#include "game/services/Exception.h"
#include "game/persistence/RecordKey.h"

namespace Kestrune {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Exception Failure(const std::string& message) { return Exception(message, "TextEncryptor"); }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<int32_t> TextEncryptor::ParseInteger(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    std::string_view body = text.substr(begin, end - begin);
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Blank text and a lone sign both end up empty here and are no number.
    if (body.empty()) return std::nullopt;
    for (char c : body)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse the magnitude wide so that -2147483648 is accepted and overflow is caught.
    int64_t magnitude = 0;
    for (char c : body) {
        magnitude = magnitude * 10 + (c - '0');
        // Leaving at the first value past 2^31 keeps a long run of digits from overflowing the
        // 64-bit magnitude.
        if (magnitude > 2147483648LL) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through for the sake of the negative end; without a minus it is
    // refused here.
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

namespace {

std::string Base64Encode(const unsigned char* data, size_t size) {
    // Three bytes become four characters, rounded up: 16 bytes give 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a NUL after them, which lands on the string's own terminator.
    std::string out(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Base64Decode(std::string_view text) {
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(),
                                                                        &EVP_ENCODE_CTX_free);
    if (!ctx) throw Failure("out of memory");
    EVP_DecodeInit(ctx.get());
    // An upper bound: 24 characters get 18 + 3 = 21 bytes, and the resize below cuts that to the
    // 16 really decoded.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    int len = 0, tail = 0;
    // EVP_DecodeUpdate returns 0 when it has met the end of the data, so only a negative result is
    // an error. EVP_DecodeFinal refuses a group of four left incomplete.
    if (EVP_DecodeUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                         reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &tail) != 1)
        throw Failure("cipher text is not valid Base64");
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

CipherCtx NewCipher(bool encrypt) {
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto key = TextEncryptor::KeyBytes(TextEncryptor::SecretKey());
    // ECB takes no initialisation vector, hence the second nullptr; equal texts under one key give
    // equal cipher texts.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        throw Failure("cannot set up the cipher");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    return ctx;
}

}  // namespace

std::string TextEncryptor::GivenKey() {
    // A variable set to an empty string counts as not set.
    if (const char* env = std::getenv(SecretKeyVariable); env && *env) return env;
    return BuildSettings::SecretKey;
}

std::string TextEncryptor::SecretKey() {
    std::string key = GivenKey();
    return key.empty() ? RecordKey::Current() : key;
}

std::array<unsigned char, 16> TextEncryptor::KeyBytes(std::string_view secretKey) {
    if (secretKey.empty()) throw Failure("the secret key setting is empty");
    std::array<unsigned char, 16> key{};
    // "abc" fills the 16 bytes as "abcabcabcabcabca"; of a longer key text only the first 16 bytes
    // count.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(secretKey[i % secretKey.size()]);
    return key;
}

std::string TextEncryptor::Encrypt(std::string_view text) {
    if (text.size() > static_cast<size_t>(INT32_MAX) - 16) throw Failure("text too long to encrypt");
    CipherCtx ctx = NewCipher(true);
    // Padding adds 1 to 16 bytes: a 16-byte text becomes 32 bytes, an empty one 16.
    std::string cipher(text.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    int len = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<int>(text.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out + len, &tail) != 1)
        throw Failure("encryption failed");
    return Base64Encode(out, static_cast<size_t>(len + tail));
}

std::string TextEncryptor::Decrypt(std::string_view text) {
    // Goes first because digits are Base64 characters too: "1234" would decode to three bytes and
    // be refused. The number is written anew, so " +007 " comes back as "7".
    if (auto number = ParseInteger(text)) return std::to_string(*number);
    if (text.size() > static_cast<size_t>(INT32_MAX)) throw Failure("cipher text too long");
    const std::string cipher = Base64Decode(text);
    if (cipher.empty() || cipher.size() % 16 != 0)
        throw Failure("cipher text is not a whole number of AES blocks");
    CipherCtx ctx = NewCipher(false);
    std::string plain(cipher.size() + 16, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int len = 0, tail = 0;
    // The final call checks the padding. A wrong key mostly fails there but can pass by chance, so
    // getting text back does not prove the key.
    if (EVP_CipherUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(cipher.data()),
                         static_cast<int>(cipher.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out + len, &tail) != 1)
        throw Failure("cipher text does not decrypt with this key (bad padding)");
    plain.resize(static_cast<size_t>(len + tail));
    return plain;
}

}  // namespace Kestrune
