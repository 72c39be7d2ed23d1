/*
 * Creates and checks signed reward tokens, five fields joined by dots. Fresh fills in the data,
 * Sign writes it out with its MAC, and Verify takes the text apart again and returns the fields if
 * shape and MAC both hold under the same key. KeyFor finds that key in the environment or the data
 * folder, or creates it. Verify keeps no record, so a token's age or earlier use plays no part in
 * its answer.
 */
#include "platform/AdRewardToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Kestrune::Platform {
namespace {

// Part of the signed text and tested by Verify, so a change makes tokens issued earlier fail.
constexpr std::string_view Prefix = "ar1";

// High half first: the byte 0x3f becomes "3f". Verify accepts lowercase digits only.
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Mac(std::string_view key, std::string_view text) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), out, &size);
    return Hex(out, size);
}

// Empty pieces are kept and the result has at least one part. The parts point into the given text
// and must not outlive it.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1)
        parts.push_back(text.substr(start, dot - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Empty text passes, so the length needs its own test.
bool AllHex(std::string_view text) { return text.find_first_not_of("0123456789abcdef") == std::string_view::npos; }

}  // namespace

// No purpose may contain a dot, or Split would find more than five parts.
bool AdRewardToken::IsPurpose(std::string_view purpose) {
    return purpose == "coins" || purpose == "gems" || purpose == "entry" || purpose == "roll";
}

std::string AdRewardToken::Sign(std::string_view key) const {
    if (key.size() < MinKeyBytes) throw std::invalid_argument("the ad signing key is shorter than 16 bytes");
    if (!IsPurpose(Purpose)) throw std::invalid_argument("no advertisement pays for \"" + Purpose + "\"");
    const std::string body = std::string(Prefix) + "." + Purpose + "." + Nonce + "." + std::to_string(IssuedMs);
    return body + "." + Mac(key, body);
}

std::optional<AdRewardToken> AdRewardToken::Verify(std::string_view key, std::string_view text) {
    // Ample room: the longest token accepted below has 123 characters.
    if (key.size() < MinKeyBytes || text.size() > 256) return std::nullopt;
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() != 5 || parts[0] != Prefix || !IsPurpose(parts[1])) return std::nullopt;
    if (parts[2].size() != 32 || !AllHex(parts[2])) return std::nullopt;
    // At most 15 digits always fit an int64_t, so stoll below cannot overflow.
    if (parts[3].empty() || parts[3].size() > 15 || parts[3].find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Cuts off the MAC and its dot, leaving exactly the text that Sign fed to Mac.
    const std::string expected = Mac(key, text.substr(0, text.size() - parts[4].size() - 1));
    // Sizes are compared first because CRYPTO_memcmp reads the same count from both sides; its
    // running time does not reveal where they differ.
    if (parts[4].size() != expected.size() || CRYPTO_memcmp(parts[4].data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return AdRewardToken{std::string(parts[1]), std::string(parts[2]), std::stoll(std::string(parts[3]))};
}

std::string AdRewardToken::KeyFor(const std::filesystem::path& dataDir) {
    if (const char* key = std::getenv("KESTRUNE_AD_SIGNING_KEY"); key && std::strlen(key) >= MinKeyBytes) return key;
    const std::filesystem::path file = dataDir / "ad_signing_key";
    std::string key;
    // A missing, empty or too short key falls through and is replaced by a new one.
    if (std::ifstream in(file); in && std::getline(in, key) && key.size() >= MinKeyBytes) return key;
    unsigned char bytes[24];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    key = Hex(bytes, sizeof bytes);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Written under a side name and renamed afterwards, so the final name never shows a file still
    // being written.
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << key << "\n";
        if (!out) return {};
    }
    std::filesystem::permissions(part, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    std::filesystem::rename(part, file, ec);
    // A key that could not be stored is not returned, since the next caller would not find it.
    return ec ? std::string() : key;
}

AdRewardToken AdRewardToken::Fresh(std::string purpose, int64_t issuedMs) {
    // 16 bytes give the 32 digits Verify demands.
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no randomness for an ad token");
    return {std::move(purpose), Hex(bytes, sizeof bytes), issuedMs};
}

}  // namespace Kestrune::Platform
