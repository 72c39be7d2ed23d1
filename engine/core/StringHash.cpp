/*
 * Runs zlib's CRC-32 over the bytes of a text and gives the result as a signed number or as its
 * decimal text.
 */
#include "engine/core/StringHash.h"

#include <zlib.h>

#include <climits>

namespace Kestrune::Engine {

int32_t StringHash::Hash(std::string_view text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes a uInt length; feed long texts in pieces.
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    size_t left = text.size();
    while (left > 0) {
        const uInt chunk = left > UINT_MAX ? UINT_MAX : static_cast<uInt>(left);
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        left -= chunk;
    }
    // 0xCBF43926, the CRC of "123456789", becomes -873187034; an empty text gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

std::string StringHash::HashedKey(std::string_view text) { return std::to_string(Hash(text)); }

}  // namespace Kestrune::Engine
