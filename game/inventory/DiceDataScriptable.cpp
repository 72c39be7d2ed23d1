/*
 * Flattens a dice design's settings into ready-made pictures, so that a screen can show the die
 * from plain sprites.
 */
#include "game/inventory/DiceDataScriptable.h"

#include "game/inventory/DiceSettingsScriptable.h"
#include "game/inventory/art/DiceArt.h"

namespace Kestrune::Scriptables {

DiceDataScriptable DiceDataScriptable::FromSettings(const DiceSettingsScriptable& settings) {
    using Inventory::DiceArt;
    DiceDataScriptable data;
    data.Id = settings.Id;
    data.BlankFace = DiceArt::Face(settings.DiceBlankMaterial, 1);
    // A thumbnail set on the design wins; only a null one is painted from the material.
    data.Thumbnail = settings.ThumbnailSprite ? settings.ThumbnailSprite : DiceArt::Thumbnail(settings.DiceMaterial);
    data.ForegroundColor = settings.ForegroundColor;
    data.AnimationFrames = DiceArt::RollFrames(settings.DiceMaterial);
    // Pushed in order, so face 1 is Faces[0] and face 6 is Faces[5].
    for (int face = 1; face <= 6; ++face) data.Faces.push_back(DiceArt::Face(settings.DiceMaterial, face));
    return data;
}

}  // namespace Kestrune::Scriptables
