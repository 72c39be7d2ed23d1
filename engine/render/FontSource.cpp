#include "engine/render/FontSource.h"

#include <SDL_ttf.h>

#include <map>

#include "engine/render/FontLibrary.h"
#include "engine/render/SdlContext.h"

namespace Kestrune::Engine {
namespace {
// One small opening of each fallback, to ask its character map; kept for the process.
struct Probes : std::map<std::string, TTF_Font*> {
    ~Probes() {
        // At exit, as the library's own fonts: leak checkers want them back.
        for (auto& [name, font] : *this)
            if (font) TTF_CloseFont(font);
    }
};

TTF_Font* Probe(const std::string& name) {
    static Probes probes;
    if (auto it = probes.find(name); it != probes.end()) return it->second;
    SdlContext::AcquireCore();
    const std::filesystem::path file = FontLibrary::FindFile(name);
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), 16);
    probes[name] = font;
    return font;
}
}  // namespace

bool FontSource::Covers(const std::string& name, char32_t codepoint) {
    TTF_Font* font = Probe(name);
    return font && TTF_GlyphIsProvided32(font, codepoint);
}

std::filesystem::path FontSource::PathOf(const std::string& name) { return FontLibrary::FindFile(name); }

// The files are all here from the start.
uint64_t FontSource::Generation() { return 0; }

}  // namespace Kestrune::Engine
