/*
 * Checks a name one code point at a time: Decode rejects malformed UTF-8, Refused names the
 * forbidden kinds, and Problem reports the first fault found.
 */
#include "game/wallet/PlayerName.h"

#include <cstdint>
#include <cstdio>

namespace Kestrune {

namespace {

// The code point at `i` (moving past it), or -1 where the bytes are not UTF-8.
int32_t Decode(const std::string& text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return -1;
    // Keeps the payload bits of the lead byte. For E2 80 AE, extra is 2 and the mask 0x0F, giving
    // 0x2, then 0x80, then 0x202E.
    int32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i++]);
        if ((next & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest value each length may encode, so overlong forms fail: C0 80 decodes to 0, below
    // 0x80.
    static const int32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

const char* Refused(int32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return "a control character";
    if (cp == 0x2028 || cp == 0x2029) return "a line break";
    if (cp == 0x200E || cp == 0x200F || cp == 0x061C) return "an invisible text-direction mark";
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return "a text-direction control";
    return nullptr;
}

}  // namespace

std::optional<std::string> PlayerName::Problem(const std::string& name) {
    if (name.empty()) return "is empty";
    size_t position = 0;
    for (size_t i = 0; i < name.size();) {
        // Counts code points, not bytes, so a fault after one two-byte letter is at character 2.
        ++position;
        const int32_t cp = Decode(name, i);
        if (cp < 0) return "is not valid UTF-8";
        if (const char* kind = Refused(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return "holds " + std::string(kind) + " (" + code + ") at character " + std::to_string(position);
        }
    }
    return std::nullopt;
}

}  // namespace Kestrune
