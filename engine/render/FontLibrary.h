#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Kestrune::Engine {

enum class FontStyle { Regular, Bold, Condensed, Mono };

// Finds and opens the UI fonts. We use DejaVu (free licence, on every Debian machine as
// fonts-dejavu-core); assets/fonts and KESTRUNE_FONT_DIR are searched first so a build can ship
// its own. Fonts are opened once per (style, pixel size, outline) and kept for the process.
// Characters a style's font lacks are drawn with the fallback fonts (FontRuns).
class FontLibrary {
public:
    // Searched first from now on (once: a folder already searched keeps its place).
    static void AddSearchDirectory(const std::filesystem::path& dir);
    // The font file of a style; empty when none was found.
    static std::filesystem::path FileOf(FontStyle style);
    // A file of the font folders by name (also one folder deeper); empty when none.
    static std::filesystem::path FindFile(const std::string& name);
    static TTF_Font* Get(FontStyle style, int pixelSize, int outlinePixels = 0);
    // The fonts for what the styles' fonts lack (other scripts, emoji), in the order they are
    // tried: the names in fallbacks.txt of the font folders (one a line, # starts a comment).
    static const std::vector<std::string>& FallbackNames();
    // The first fallback font with a glyph for `codepoint`, opened at a size; null when none
    // has one, or the one that has it is not here yet (FontSource).
    static TTF_Font* Fallback(char32_t codepoint, int pixelSize, int outlinePixels = 0);
    // Grows each time a fallback font arrives: what was measured or drawn before is redone.
    static uint64_t Generation();
    // Width and height of one line of UTF-8 text at `size` units (measured at that pixel size).
    static float LineWidth(FontStyle style, float size, std::string_view text);
    static float LineHeight(FontStyle style, float size);
    // A clear message when no font can be found (empty when fonts are fine).
    static std::string Problem();
};

}  // namespace Kestrune::Engine
