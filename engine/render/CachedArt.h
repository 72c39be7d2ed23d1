#pragma once
#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace Kestrune::Engine {

// One file's pictures drawn in code: each is made once and shared through the sprite cache under
// the file's prefix and its own name ("ui/button"), so a painter names only its picture.
class CachedArt {
public:
    explicit constexpr CachedArt(const char* prefix) : m_Prefix(prefix) {}
    SpritePtr operator()(const std::string& name, const std::function<SpritePtr()>& make) const;

private:
    const char* m_Prefix;
};

}  // namespace Kestrune::Engine
