#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::UI {

// UTF-8 helpers for labels built from code points.
class Utf8 {
public:
    // The UTF-8 bytes of one code point; U+FFFD for surrogates and values past U+10FFFF.
    static std::string Encode(uint32_t codePoint);
};

}  // namespace Kestrune::UI
