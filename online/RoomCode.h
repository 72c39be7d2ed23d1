#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::Online {

// A room's six-character code, from an alphabet without 0/O and 1/I so it reads back as typed.
class RoomCode {
public:
    static constexpr std::string_view Alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    static constexpr size_t Length = 6;

    // The code as typed (any case, spaces around ignored), or none when it is not a code.
    static std::optional<std::string> Parse(std::string_view typed);
    // A code from six random bytes (the alphabet's 32 letters divide 256 evenly, so all are equally likely).
    static std::string From(const std::array<uint8_t, Length>& random);
};

}  // namespace Kestrune::Online
