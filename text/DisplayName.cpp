/*
 * Walks a name one code point at a time through Utf8::Decode and stops at the first that Refused
 * names, so a name with several problems reports the earliest.
 */
#include "text/DisplayName.h"

#include <cstdint>
#include <cstdio>

#include "text/Utf8.h"

namespace Kestrune::Unicode {

namespace {

const char* Refused(int32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return "a control character";
    if (cp == 0x2028 || cp == 0x2029) return "a line break";
    if (cp == 0x200E || cp == 0x200F || cp == 0x061C) return "an invisible text-direction mark";
    if ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)) return "a text-direction control";
    return nullptr;
}

}  // namespace

std::optional<std::string> DisplayName::Problem(const std::string& name) {
    size_t position = 0;
    for (size_t i = 0; i < name.size();) {
        // Counts code points, not bytes: in "Jér" followed by U+202E the report says character 4,
        // though that is the fifth byte.
        ++position;
        const int32_t cp = Utf8::Decode(name, i);
        // Has to come before Refused, which would take -1 for a control character.
        if (cp < 0) return "is not valid UTF-8";
        if (const char* kind = Refused(cp)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            return "holds " + std::string(kind) + " (" + code + ") at character " + std::to_string(position);
        }
    }
    return std::nullopt;
}

}  // namespace Kestrune::Unicode
