/*
 * Joins the prefix and the name into the sprite cache's key and hands `make` on.
 */
#include "engine/render/CachedArt.h"

#include "engine/render/SpriteCache.h"

namespace Kestrune::Engine {

SpritePtr CachedArt::operator()(const std::string& name, const std::function<SpritePtr()>& make) const {
    return SpriteCache::GetOrCreate(m_Prefix + name, make);
}

}  // namespace Kestrune::Engine
