#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Kestrune::Engine {

// The one 32-bit string hash behind every hashed preference key: CRC-32 (ISO-HDLC, as in zlib,
// gzip and PNG) of the UTF-8 bytes, read as a signed 32-bit number. Stored keys depend on it,
// so it must never change.
class StringHash {
public:
    static int32_t Hash(std::string_view text);
    // The hash written as signed decimal text ("-1234" when negative): the form used as a key.
    static std::string HashedKey(std::string_view text);
};

}  // namespace Kestrune::Engine
