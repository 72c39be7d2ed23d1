/*
 * Derives dice faces from a secret seed and the players' own seeds with HMAC-SHA256, so the same
 * inputs give the same rolls. The constructor joins the client seeds into a prefix, MessageOf adds
 * the roll and attempt numbers, and Face hashes the result.
 */
#include "online/DiceDerivation.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

#include "online/Hex.h"

namespace Kestrune::Online {

DiceDerivation::DiceDerivation(std::vector<uint8_t> seed, std::vector<std::string> clientSeeds)
    : m_Seed(std::move(seed)) {
    if (m_Seed.size() != SeedBytes) throw std::invalid_argument("a dice seed has 32 bytes");
    // Order matters: seeds "ab" and "cd" make roll 3 hash "ab:cd:3:0", and swapping them changes
    // the dice.
    for (size_t i = 0; i < clientSeeds.size(); ++i) {
        if (i > 0) m_Prefix += ':';
        m_Prefix += clientSeeds[i];
    }
}

std::string DiceDerivation::MessageOf(uint64_t index, int attempt) const {
    return m_Prefix + ":" + std::to_string(index) + ":" + std::to_string(attempt);
}

int DiceDerivation::Face(uint64_t index) const {
    for (int attempt = 0;; ++attempt) {
        const std::string message = MessageOf(index, attempt);
        std::array<uint8_t, EVP_MAX_MD_SIZE> mac{};
        unsigned int length = 0;
        HMAC(EVP_sha256(), m_Seed.data(), static_cast<int>(m_Seed.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &length);
        // 252 is 6 * 42, so the accepted bytes give each face equally often, while 252 to 255
        // would favour 1 to 4. Byte 200 gives 1 + 200 % 6 = 3.
        for (unsigned int i = 0; i < length; ++i)
            if (mac[i] < 252) return 1 + mac[i] % 6;
    }
}

std::string DiceDerivation::Commitment(const std::vector<uint8_t>& seed) {
    std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(seed.data(), seed.size(), digest.data());
    return Hex::Encode(digest);
}

std::vector<uint8_t> DiceDerivation::RandomSeed() {
    std::vector<uint8_t> seed(SeedBytes);
    if (RAND_bytes(seed.data(), static_cast<int>(seed.size())) != 1)
        throw std::runtime_error("the system's random source failed");
    return seed;
}

}  // namespace Kestrune::Online
