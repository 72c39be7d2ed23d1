#pragma once
#include <cairo.h>

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Inventory {

// How a piece design looks (read from the design's "Art"); each colour brings its own tint.
struct PieceLook {
    enum class Style { Pawn, Gem, Flat, Figurine };
    Style style = Style::Pawn;
    Engine::Vec2 spriteSize{58, 78};     // design size of one piece picture, board units
    Engine::Color outline = Engine::Color::White();  // the rim that keeps a piece readable on any cell
    Engine::Color shadow = Engine::Color(0, 0, 0, 0.45f);
};

// Paints pieces: a glossy pawn, a cut gem in a metal setting, a flat token or a standing figurine.
class PieceArt {
public:
    static Engine::SpritePtr Piece(const PieceLook& look, Engine::Color tint);
    // The design's full picture: its four colours side by side.
    static Engine::SpritePtr Image(const PieceLook& look, const std::array<Engine::Color, 4>& tints);
    // A square picture for the inventory list: the four colours in a cluster.
    static Engine::SpritePtr Thumbnail(const PieceLook& look, const std::array<Engine::Color, 4>& tints);
    // One piece into (0, 0)-(w, h).
    static void Paint(cairo_t* cr, double w, double h, const PieceLook& look, Engine::Color tint);
};

}  // namespace Kestrune::Inventory
