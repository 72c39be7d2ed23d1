#pragma once
#include <string>

namespace Kestrune::Server {

// Randomness for ids and secrets, and the one-way hash under which secrets are stored.
class Crypto {
public:
    // `bytes` random bytes from the system's CSPRNG as lowercase hex.
    static std::string RandomHex(size_t bytes);
    // Like RandomHex but uppercase, as account and item instance ids are written.
    static std::string RandomId(size_t bytes);
    // Random decimal digits (provider-side user ids look like this).
    static std::string RandomDigits(size_t count);
    // SHA-256 of the text as lowercase hex.
    static std::string Sha256Hex(const std::string& text);
};

}  // namespace Kestrune::Server
