#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "game/inventory/art/DieArt.h"
#include "game/inventory/InventoryItemScriptableBase.h"

namespace Kestrune {

// The rotation that shows one face (1-6) of a die to the camera.
struct DiceFaceRotationInfo {
    int FaceIndex = 1;
    Engine::Vec3 Rotation;  // Euler angles, degrees
};

}  // namespace Kestrune

namespace Kestrune::Scriptables {

struct DiceSettingsScriptable : InventoryItemScriptableBase {
    Engine::Color ForegroundColor = Engine::Color::White();  // the hand marker
    std::vector<DiceFaceRotationInfo> DiceFaceLocationInfos;

    // The body with its six faces, and the blank body shown while the die waits for a tap.
    Kestrune::Inventory::DieStyle DiceMaterial;
    Kestrune::Inventory::DieStyle DiceBlankMaterial{.showPips = false};
};

}  // namespace Kestrune::Scriptables
