/*
 * Turns OpenSSL's random bytes and SHA-256 digests into text. The random functions draw on
 * RandomBytes, which throws when the system source fails instead of returning a buffer that was
 * never filled. Ids and digests go through ToHex, two characters a byte, so RandomId(8) has 16
 * characters. No state is kept between calls.
 */
#include "server/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace Kestrune::Server {

namespace {

std::string ToHex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

std::vector<unsigned char> RandomBytes(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (bytes > 0 && RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("system random source failed");
    }
    return buffer;
}

}  // namespace

std::string Crypto::RandomHex(size_t bytes) {
    auto buffer = RandomBytes(bytes);
    return ToHex(buffer.data(), buffer.size());
}

std::string Crypto::RandomId(size_t bytes) {
    std::string id = RandomHex(bytes);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

std::string Crypto::RandomDigits(size_t count) {
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
        for (unsigned char b : RandomBytes(count)) {
            // 256 is no multiple of 10, so bytes 250 to 255 are skipped: kept, they would make 0
            // to 5 likelier. Byte 137 gives '7'; another round replaces what was skipped.
            if (b < 250 && out.size() < count) out.push_back(static_cast<char>('0' + b % 10));
        }
    }
    if (!out.empty() && out[0] == '0') out[0] = '1';
    return out;
}

std::string Crypto::Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return ToHex(digest, size);
}

}  // namespace Kestrune::Server
