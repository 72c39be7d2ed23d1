/*
 * Keeps one process-wide table of sprites by name, which the static methods read and fill; an
 * entry stays until Add replaces it or Clear empties the table.
 */
#include "engine/render/SpriteCache.h"

#include <map>

namespace Kestrune::Engine {
namespace {
// Built on first call, so it is ready even for code that runs during static initialisation.
std::map<std::string, SpritePtr>& Map() {
    static std::map<std::string, SpritePtr> m;
    return m;
}
}  // namespace

SpritePtr SpriteCache::Get(const std::string& name) {
    auto it = Map().find(name);
    return it == Map().end() ? nullptr : it->second;
}

void SpriteCache::Add(const std::string& name, SpritePtr sprite) { Map()[name] = std::move(sprite); }

SpritePtr SpriteCache::GetOrCreate(const std::string& name, const std::function<SpritePtr()>& make) {
    if (auto s = Get(name)) return s;
    SpritePtr s = make();
    // A null result is not stored, so the next request for this name calls `make` again.
    if (s) Map()[name] = s;
    return s;
}

SpritePtr SpriteCache::Load(const std::string& name, const std::filesystem::path& file, std::string* error) {
    if (auto s = Get(name)) return s;
    SpritePtr s = Sprite::FromFile(file, error);
    if (s) Map()[name] = s;
    return s;
}

void SpriteCache::Clear() { Map().clear(); }

size_t SpriteCache::Count() { return Map().size(); }

}  // namespace Kestrune::Engine
