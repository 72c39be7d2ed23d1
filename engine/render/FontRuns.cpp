/*
 * Decodes UTF-8 and groups neighbouring characters that share a font, so each run can be measured
 * or drawn in one SDL_ttf call. Split walks the line with NextCodePoint and copies the original
 * bytes, so the runs joined together give back the line.
 */
#include "engine/render/FontRuns.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/FontLibrary.h"

namespace Kestrune::Engine {

char32_t FontRuns::NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // A stray or cut-off lead byte uses up one byte only, so decoding picks up again at the next
    // one.
    if (n == 0 || i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The lead byte's payload bits come first, then six from each continuation byte: C3 A9 gives
    // 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += n;
    return cp;
}

std::vector<FontRun> FontRuns::Split(TTF_Font* primary, int px, int outline, std::string_view line) {
    // Most lines are plain ASCII, which the UI fonts always have.
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {{primary, std::string(line)}};
    std::vector<FontRun> runs;
    for (size_t i = 0; i < line.size();) {
        const size_t start = i;
        const char32_t cp = NextCodePoint(line, i);
        TTF_Font* font = primary;
        // Joiners and variation selectors stay with the character before them.
        const bool joins = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
        // Control characters stay with the primary font, and so does a character for which
        // Fallback gives null.
        if (joins && !runs.empty()) font = runs.back().font;
        else if (cp >= 0x20 && !TTF_GlyphIsProvided32(primary, cp))
            if (TTF_Font* other = FontLibrary::Fallback(cp, px, outline)) font = other;
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text.append(line.substr(start, i - start));
    }
    return runs;
}

}  // namespace Kestrune::Engine
