#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrune::Online {

// The dice of an online match, which anyone can recompute once the server reveals its seed:
// roll `i` is 1 + b % 6, b the first byte below 252 of
// HMAC-SHA256(key = seed, "<client seeds in seat order, lowercase hex, ':'-joined>:<i>:<attempt>"),
// attempt rising from 0 only when no byte of the 32 is below 252.
class DiceDerivation {
public:
    static constexpr size_t SeedBytes = 32;

    // Throws std::invalid_argument unless the seed has 32 bytes.
    DiceDerivation(std::vector<uint8_t> seed, std::vector<std::string> clientSeeds);

    int Face(uint64_t index) const;
    // The HMAC message of roll `index`, try `attempt`.
    std::string MessageOf(uint64_t index, int attempt) const;

    // Lowercase hex of SHA-256(seed): what the server sends before any client seed.
    static std::string Commitment(const std::vector<uint8_t>& seed);
    // 32 bytes from the system's cryptographic source.
    static std::vector<uint8_t> RandomSeed();

private:
    std::vector<uint8_t> m_Seed;
    std::string m_Prefix;
};

}  // namespace Kestrune::Online
