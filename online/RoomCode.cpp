/*
 * Normalizes a typed room code or builds one from random bytes, both over the same alphabet.
 */
#include "online/RoomCode.h"

namespace Kestrune::Online {

std::optional<std::string> RoomCode::Parse(std::string_view typed) {
    while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    if (typed.size() != Length) return std::nullopt;
    std::string code;
    for (char c : typed) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        // A space inside the code or a 0 is refused here, not corrected; "ab2cd9" comes out as
        // "AB2CD9".
        if (Alphabet.find(upper) == std::string_view::npos) return std::nullopt;
        code.push_back(upper);
    }
    return code;
}

std::string RoomCode::From(const std::array<uint8_t, Length>& random) {
    std::string code;
    // 37 % 32 is 5, which picks 'F'.
    for (uint8_t b : random) code.push_back(Alphabet[b % Alphabet.size()]);
    return code;
}

}  // namespace Kestrune::Online
