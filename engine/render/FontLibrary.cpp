/*
 * Turns a font style into a file, then into an open font, and measures text with it. Get asks
 * FileOf for the path, which tries the directories in order, and the measuring methods go through
 * Get. Both steps cache their results in one process-wide State, failures included, so a font that
 * could not be found or opened is not tried again on every call.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/SdlContext.h"

namespace Kestrune::Engine {
namespace {
struct State {
    std::vector<std::filesystem::path> dirs;
    std::map<std::tuple<int, int, int>, TTF_Font*> fonts;
    std::map<int, std::filesystem::path> files;
    bool initialised = false;
    ~State() {
        // At exit: nothing draws any more, and leak checkers want the fonts back.
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
    }
};
// The search list is filled on first use, so the environment variables must be set before then.
// Earlier entries win.
State& S() {
    static State s;
    if (!s.initialised) {
        s.initialised = true;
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

// The new directory goes in front, so it wins over those already listed. Cached paths are
// forgotten to let it take effect; fonts already open stay as they are.
void FontLibrary::AddSearchDirectory(const std::filesystem::path& dir) {
    auto& s = S();
    s.dirs.insert(s.dirs.begin(), dir);
    s.files.clear();
}

std::filesystem::path FontLibrary::FileOf(FontStyle style) {
    auto& s = S();
    int key = static_cast<int>(style);
    if (auto it = s.files.find(key); it != s.files.end()) return it->second;
    std::filesystem::path found;
    std::error_code ec;
    for (const auto& d : s.dirs) {
        auto p = d / FileName(style);
        if (std::filesystem::is_regular_file(p, ec)) {
            found = p;
            break;
        }
    }
    if (found.empty()) {
        // Some distributions keep the fonts one folder deeper.
        for (const auto& d : s.dirs) {
            if (!std::filesystem::is_directory(d, ec)) continue;
            for (auto it = std::filesystem::recursive_directory_iterator(d, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
                if (it->path().filename() == FileName(style)) {
                    found = it->path();
                    break;
                }
            if (!found.empty()) break;
        }
    }
    // A missing style falls back to Regular, which has no fallback of its own, so this recurses
    // once at most.
    if (found.empty() && style != FontStyle::Regular) found = FileOf(FontStyle::Regular);
    s.files[key] = found;
    return found;
}

TTF_Font* FontLibrary::Get(FontStyle style, int px, int outline) {
    px = std::clamp(px, 1, 1000);
    auto& s = S();
    // The outline is set on the font handle itself, so each outline width needs its own handle.
    auto key = std::make_tuple(static_cast<int>(style), px, outline);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    SdlContext::AcquireCore();  // kept: fonts live for the process
    auto file = FileOf(style);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), px);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    s.fonts[key] = f;
    return f;
}

float FontLibrary::LineWidth(FontStyle style, float size, std::string_view text) {
    if (text.empty()) return 0;
    TTF_Font* f = Get(style, static_cast<int>(std::lround(size)));
    if (!f) return 0;
    int w = 0, h = 0;
    // TTF_SizeUTF8 needs a terminating zero, which a string_view does not promise.
    std::string copy(text);
    TTF_SizeUTF8(f, copy.c_str(), &w, &h);
    // Fonts open at whole pixel sizes, so the result is scaled back: size 20.4 is measured at 20
    // pixels and multiplied by 1.02. The lower bound of 1 matches the smallest size Get opens.
    return w * (size / std::max(1.0f, std::round(size)));
}

float FontLibrary::LineHeight(FontStyle style, float size) {
    TTF_Font* f = Get(style, static_cast<int>(std::lround(size)));
    if (!f) return size * 1.17f;
    return TTF_FontLineSkip(f) * (size / std::max(1.0f, std::round(size)));
}

std::string FontLibrary::Problem() {
    if (FileOf(FontStyle::Regular).empty())
        return "no UI font found: install fonts-dejavu-core or set KESTRUNE_FONT_DIR";
    return {};
}

}  // namespace Kestrune::Engine
