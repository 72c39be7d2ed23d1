/*
 * Turns a style, pixel size and outline into an open SDL_ttf font and measures lines with it. One
 * State, filled on first use, holds the search folders, the paths found, the fallback list and the
 * open fonts, so Get searches and opens once per key and then answers from a map, failures
 * included. Get serves the styles and Fallback the characters they lack; LineWidth brings both
 * together through FontRuns::Split. The fonts handed out belong to State and are closed at exit.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/FontRuns.h"
#include "engine/render/FontSource.h"
#include "engine/render/SdlContext.h"

namespace Kestrune::Engine {
namespace {
struct State {
    std::vector<std::filesystem::path> dirs;
    // Keyed by style, clamped pixel size and outline; a null value records a font that could not
    // be opened.
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts;
    std::map<int, std::filesystem::path> files;
    std::vector<std::string> fallbackNames;
    bool fallbackNamesRead = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fallbacks;
    bool initialised = false;
    ~State() {
        // At exit: nothing draws any more, and leak checkers want the fonts back.
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        for (auto& [k, f] : fallbacks)
            if (f) TTF_CloseFont(f);
    }
};
State& S() {
    static State s;
    if (!s.initialised) {
        s.initialised = true;
        // The order of the folders is their priority, so the environment variables win over the
        // relative and system folders.
        if (const char* env = std::getenv("KESTRUNE_FONT_DIR")) s.dirs.emplace_back(env);
        if (const char* src = std::getenv("KESTRUNE_SOURCE_DIR")) s.dirs.emplace_back(std::filesystem::path(src) / "assets/fonts");
        s.dirs.emplace_back("assets/fonts");
        s.dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
        s.dirs.emplace_back("/usr/local/share/fonts");
        s.dirs.emplace_back("/usr/share/fonts");
    }
    return s;
}
const char* FileName(FontStyle style) {
    switch (style) {
        case FontStyle::Bold: return "DejaVuSans-Bold.ttf";
        case FontStyle::Condensed: return "DejaVuSansCondensed-Bold.ttf";
        case FontStyle::Mono: return "DejaVuSansMono.ttf";
        case FontStyle::Regular: break;
    }
    return "DejaVuSans.ttf";
}
}  // namespace

void FontLibrary::AddSearchDirectory(const std::filesystem::path& dir) {
    auto& s = S();
    if (std::find(s.dirs.begin(), s.dirs.end(), dir) != s.dirs.end()) return;
    s.dirs.insert(s.dirs.begin(), dir);
    // Paths and names found under the old order may now be wrong, so both are looked up again.
    // Open fonts stay in their maps, as closing them would leave handed-out pointers dangling.
    s.files.clear();
    s.fallbackNames.clear();
    s.fallbackNamesRead = false;
}

std::filesystem::path FontLibrary::FindFile(const std::string& name) {
    std::error_code ec;
    // All folders are tried flat first, so a direct hit in a later folder beats a nested one in an
    // earlier folder.
    for (const auto& d : S().dirs) {
        auto p = d / name;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    // Some distributions keep the fonts one folder deeper.
    for (const auto& d : S().dirs) {
        if (!std::filesystem::is_directory(d, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(d, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name) return it->path();
    }
    return {};
}

std::filesystem::path FontLibrary::FileOf(FontStyle style) {
    auto& s = S();
    int key = static_cast<int>(style);
    if (auto it = s.files.find(key); it != s.files.end()) return it->second;
    std::filesystem::path found = FindFile(FileName(style));
    // Recurses once at most, since Regular doesn't pass this test. An empty result is stored too,
    // until AddSearchDirectory clears `files`.
    if (found.empty() && style != FontStyle::Regular) found = FileOf(FontStyle::Regular);
    s.files[key] = found;
    return found;
}

TTF_Font* FontLibrary::Get(FontStyle style, int px, int outline) {
    px = std::clamp(px, 1, 1000);
    auto& s = S();
    auto key = std::make_tuple(static_cast<int>(style), px, outline);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    SdlContext::AcquireCore();  // kept: fonts live for the process
    auto file = FileOf(style);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), px);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // The outline is a setting of the TTF_Font itself, so each outline width needs its own
        // opening and is part of the key.
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    s.fonts[key] = f;
    return f;
}

const std::vector<std::string>& FontLibrary::FallbackNames() {
    auto& s = S();
    if (!s.fallbackNamesRead) {
        // Set before reading, so a missing file gives an empty list and isn't searched for on
        // every call.
        s.fallbackNamesRead = true;
        std::ifstream in(FindFile("fallbacks.txt"));
        for (std::string line; std::getline(in, line);) {
            // Without a '#', find gives npos and substr keeps the whole line; "A.ttf  # note" ends
            // up as "A.ttf".
            line = line.substr(0, line.find('#'));
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
            if (!line.empty()) s.fallbackNames.push_back(line);
        }
    }
    return s.fallbackNames;
}

TTF_Font* FontLibrary::Fallback(char32_t codepoint, int px, int outline) {
    px = std::clamp(px, 1, 1000);
    auto& s = S();
    for (const std::string& name : FallbackNames()) {
        // The first name that covers the character decides: if its file is not there or won't
        // open, the result is null and later names aren't tried.
        if (!FontSource::Covers(name, codepoint)) continue;
        auto key = std::make_tuple(name, px, outline);
        if (auto it = s.fallbacks.find(key); it != s.fallbacks.end()) return it->second;
        const std::filesystem::path file = FontSource::PathOf(name);
        if (file.empty()) return nullptr;  // on its way: the next generation draws it
        SdlContext::AcquireCore();
        TTF_Font* f = TTF_OpenFont(file.string().c_str(), px);
        if (f) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (outline > 0) TTF_SetFontOutline(f, outline);
        }
        s.fallbacks[key] = f;
        return f;
    }
    return nullptr;
}

uint64_t FontLibrary::Generation() { return FontSource::Generation(); }

float FontLibrary::LineWidth(FontStyle style, float size, std::string_view text) {
    if (text.empty()) return 0;
    TTF_Font* f = Get(style, static_cast<int>(std::lround(size)));
    if (!f) return 0;
    int w = 0;
    for (const FontRun& run : FontRuns::Split(f, static_cast<int>(std::lround(size)), 0, text)) {
        int rw = 0, rh = 0;
        TTF_SizeUTF8(run.font, run.text.c_str(), &rw, &rh);
        w += rw;
    }
    // Fonts are opened at whole pixel sizes, so the width is scaled back: size 20.4 is measured at
    // 20 px, and 100 px become 102. The max keeps sizes below one half from dividing by zero.
    return w * (size / std::max(1.0f, std::round(size)));
}

float FontLibrary::LineHeight(FontStyle style, float size) {
    TTF_Font* f = Get(style, static_cast<int>(std::lround(size)));
    if (!f) return size * 1.17f;
    return TTF_FontLineSkip(f) * (size / std::max(1.0f, std::round(size)));
}

std::string FontLibrary::Problem() {
    // Regular alone decides, as the other styles fall back to it.
    if (FileOf(FontStyle::Regular).empty())
        return "no UI font found: install fonts-dejavu-core or set KESTRUNE_FONT_DIR";
    return {};
}

}  // namespace Kestrune::Engine
