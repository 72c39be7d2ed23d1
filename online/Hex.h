#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Online {

// Lowercase hex, as seeds and commitments travel.
class Hex {
public:
    static std::string Encode(const std::vector<uint8_t>& bytes);
    // Throws ProtocolError("bad_message") on odd length or a non-hex digit (either case is read).
    static std::vector<uint8_t> Decode(std::string_view hex);
};

}  // namespace Kestrune::Online
