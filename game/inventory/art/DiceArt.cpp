#include "game/inventory/art/DiceArt.h"

namespace Kestrune::Inventory {

using Kestrune::Inventory::DieArt;
using Engine::Quat;

Quat DiceArt::ShowcaseRotation() {
    // Face 1 towards the viewer, turned so that 3 and 2 show as well.
    return Quat::AxisAngle({1, 0, 0}, -24) * Quat::AxisAngle({0, 1, 0}, 32);
}

Engine::SpritePtr DiceArt::Thumbnail(const Kestrune::Inventory::DieStyle& material) {
    return Engine::Sprite::FromCairo(256, 256, [material](cairo_t* cr, double w, double h) {
        DieArt::Paint(cr, w / 2, h * 0.46, w * 0.48, ShowcaseRotation(), material);
    });
}

Engine::SpritePtr DiceArt::Image(const Kestrune::Inventory::DieStyle& material) {
    return Engine::Sprite::FromCairo(512, 320, [material](cairo_t* cr, double w, double h) {
        DieArt::Paint(cr, w * 0.32, h * 0.5, h * 0.46, ShowcaseRotation(), material);
        const Quat tumble = Quat::AxisAngle({0, 0, 1}, 38) * Quat::AxisAngle({1, 0, 0}, 35) * Quat::AxisAngle({0, 1, 0}, -40);
        DieArt::Paint(cr, w * 0.7, h * 0.52, h * 0.4, tumble, material);
    });
}

}  // namespace Kestrune::Inventory
