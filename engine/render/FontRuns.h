#pragma once
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace Kestrune::Engine {

// A stretch of one line drawn with one font.
struct FontRun {
    TTF_Font* font = nullptr;
    std::string text;
};

// Cuts a line into stretches by font: the style's own font wherever it has the glyph, else the
// first fallback font that has it (FontLibrary::Fallback). A character no font here has stays
// with the style's font (its missing-glyph box). A line the font covers is one run.
class FontRuns {
public:
    static std::vector<FontRun> Split(TTF_Font* primary, int pixelSize, int outlinePixels, std::string_view line);
    // The next code point of UTF-8 text at `i` (advancing it); U+FFFD for a broken sequence.
    static char32_t NextCodePoint(std::string_view text, size_t& i);
};

}  // namespace Kestrune::Engine
