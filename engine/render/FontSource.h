#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace Kestrune::Engine {

// Where the fallback fonts (other scripts, emoji: the names listed in fallbacks.txt beside the UI
// fonts) come from. In the window they are files on this machine; in a browser
// (FontSource.web.cpp) they are not in the first download: a font is fetched by name from the
// page's fonts/ folder the first time a text needs it, and Generation() grows when it arrives so
// texts laid out or drawn without it are done again.
class FontSource {
public:
    // Whether the named fallback font has a glyph for `codepoint` (without downloading it).
    static bool Covers(const std::string& name, char32_t codepoint);
    // The font's file when it can be opened now; empty when it is missing or still on its way.
    static std::filesystem::path PathOf(const std::string& name);
    static uint64_t Generation();
};

}  // namespace Kestrune::Engine
