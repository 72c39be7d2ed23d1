#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::Unicode {

// UTF-8 as the game and the backend read and write it.
class Utf8 {
public:
    // The UTF-8 bytes of one code point; U+FFFD for surrogates and values past U+10FFFF.
    static std::string Encode(uint32_t codePoint);
    // The code point at `i`, moving past it; -1 where the bytes are not UTF-8 (overlong forms,
    // surrogates and values past U+10FFFF included).
    static int32_t Decode(const std::string& text, size_t& i);
    // The characters of a name as its length limit counts them: every byte that starts one.
    static size_t Count(const std::string& text);
};

}  // namespace Kestrune::Unicode
