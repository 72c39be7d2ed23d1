#pragma once
#include <string>

#include "game/inventory/art/DieArt.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Scriptables {

// What every design asset has: its id (the catalogue item id), whether it is the default of
// its class, its price in gems and its pictures.
struct InventoryItemScriptableBase {
    std::string Id;
    bool IsDefault = false;
    // The authored price; the shop list replaces it with the catalogue's gem price, which is the
    // one field a loaded design may change (the lists hand the designs out read-only).
    mutable int Cost = 0;
    Engine::SpritePtr ThumbnailSprite;
    Engine::SpritePtr ImageSprite;  // the full picture (a board design's frame)

    // Shown in the shop and inventory lists.
    std::string Name;
    // The model an inventory entry shows instead of the thumbnail: empty for none, "Die" for a
    // die drawn with ModelMaterial (entries turn it slowly).
    std::string ModelMesh;
    Kestrune::Inventory::DieStyle ModelMaterial;
};

}  // namespace Kestrune::Scriptables
