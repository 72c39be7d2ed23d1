/*
 * Gathers a board's measurements into the geometry that BoardArt draws from, and draws its two
 * pictures with it.
 */
#include "game/inventory/BoardSettingsScriptable.h"

namespace Kestrune::Scriptables {

Inventory::BoardGeometry BoardSettingsScriptable::Geometry(bool withStars) const {
    Inventory::BoardGeometry g;
    g.cellSize = CellSize;
    g.frameWidth = FrameWidth;
    // Blue, Red, Green, Yellow is also the order of BoardLook's seats, so keep both alike.
    g.yards = {BluePositions, RedPositions, GreenPositions, YellowPositions};
    if (withStars) g.safeCells = SafeCells;
    return g;
}

void BoardSettingsScriptable::DrawWith(const Inventory::BoardLook& look) {
    const Inventory::BoardGeometry g = Geometry();
    ImageSprite = Inventory::BoardArt::Image(look, g);
    ThumbnailSprite = Inventory::BoardArt::Thumbnail(look, g);
    Look = look;
}

}  // namespace Kestrune::Scriptables
