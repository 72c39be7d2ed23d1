/*
 * Makes sprites of a die design by choosing a rotation, size and position for each picture and
 * leaving the drawing to DieArt::Paint. Every lambda copies the material, so it does not depend on
 * the caller's object.
 */
#include "game/inventory/art/DiceArt.h"

#include <algorithm>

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
        // The second die is smaller and drawn last, so it would lie in front wherever the two
        // overlap.
        const Quat tumble = Quat::AxisAngle({0, 0, 1}, 38) * Quat::AxisAngle({1, 0, 0}, 35) * Quat::AxisAngle({0, 1, 0}, -40);
        DieArt::Paint(cr, w * 0.7, h * 0.52, h * 0.4, tumble, material);
    });
}

Engine::SpritePtr DiceArt::Face(const Kestrune::Inventory::DieStyle& material, int face, int pixels) {
    // Out-of-range numbers are clamped, so 0 gives face 1 and 9 gives face 6.
    const Quat rotation = DieArt::RotationShowing(std::clamp(face, 1, 6));
    return Engine::Sprite::FromCairo(pixels, pixels, [material, rotation](cairo_t* cr, double w, double h) {
        DieArt::Paint(cr, w / 2, h / 2, w * 0.74, rotation, material, 1, false);
    });
}

std::vector<Engine::SpritePtr> DiceArt::RollFrames(const Kestrune::Inventory::DieStyle& material, int count, int pixels) {
    std::vector<Engine::SpritePtr> frames;
    for (int i = 0; i < count; ++i) {
        // Stays below 1: with 8 frames, frame 4 has t = 0.5 and turns 180, 90 and 45 degrees about
        // the three axes. A count of zero or less returns an empty list.
        const float t = static_cast<float>(i) / static_cast<float>(std::max(1, count));
        const Quat rotation = Quat::AxisAngle({1, 0, 0}, 360 * t) * Quat::AxisAngle({0, 1, 0}, 180 * t) *
                              Quat::AxisAngle({0, 0, 1}, 90 * t);
        frames.push_back(Engine::Sprite::FromCairo(pixels, pixels, [material, rotation](cairo_t* cr, double w, double h) {
            // Shadow and fine detail are both off, which leaves flat faces with plain pips.
            DieArt::Paint(cr, w / 2, h / 2, w * 0.6, rotation, material, 1, false, false);
        }));
    }
    return frames;
}

}  // namespace Kestrune::Inventory
