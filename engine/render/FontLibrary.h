#pragma once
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
class FontLibrary {
public:
    static void AddSearchDirectory(const std::filesystem::path& dir);
    // The font file of a style; empty when none was found.
    static std::filesystem::path FileOf(FontStyle style);
    static TTF_Font* Get(FontStyle style, int pixelSize, int outlinePixels = 0);
    // Width and height of one line of UTF-8 text at `size` units (measured at that pixel size).
    static float LineWidth(FontStyle style, float size, std::string_view text);
    static float LineHeight(FontStyle style, float size);
    // A clear message when no font can be found (empty when fonts are fine).
    static std::string Problem();
};

}  // namespace Kestrune::Engine
