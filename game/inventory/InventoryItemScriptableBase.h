#pragma once
#include <string>

#include "engine/render/Sprite.h"

namespace Kestrune::Scriptables {

// What every design asset has: its id (the catalogue item id), whether it is the default of
// its class, its price in gems and its pictures.
struct InventoryItemScriptableBase {
    std::string Id;
    bool IsDefault = false;
    int Cost = 0;
    Engine::SpritePtr ThumbnailSprite;
    Engine::SpritePtr ImageSprite;  // the full picture (a board design's frame)
};

}  // namespace Kestrune::Scriptables
