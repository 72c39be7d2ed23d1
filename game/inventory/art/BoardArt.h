#pragma once
#include <cairo.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Kestrune::Inventory {

// How a board design looks: a drawing style and its colours (read from the design's "Art").
// Wood, Marble and Frost are the classic tray with a grain, veins, or snow and frost on it.
struct BoardLook {
    enum class Style { Classic, Neon, Wood, Marble, Frost };
    Style style = Style::Classic;
    Engine::Color frameTop, frameBottom;  // the frame's gradient
    Engine::Color frameRim;               // the line between frame and cells
    Engine::Color track, trackShade;      // plain cells, top to bottom
    Engine::Color line;                   // grout between cells
    Engine::Color yardInner;              // the court inside each yard
    Engine::Color mark;                   // stars on plain cells
    std::array<Engine::Color, 4> seats;   // Blue, Red, Green, Yellow
};

// What of a board's data shows in its picture: sizes, the yard spots and the safe cells.
struct BoardGeometry {
    float cellSize = 68;
    float frameWidth = 30;
    std::array<std::vector<Engine::Vec3>, 4> yards;  // board-local spots per colour
    std::vector<int> safeCells;
};

// Paints board designs: the 15 x 15 grid with yards, track, home columns and centre, inside a
// frame. Drawn in board units, the picture is 15 cells plus the frame on each side.
class BoardArt {
public:
    static Engine::SpritePtr Image(const BoardLook& look, const BoardGeometry& geometry);
    // A square picture for the inventory list: the board on a soft shadow.
    static Engine::SpritePtr Thumbnail(const BoardLook& look, const BoardGeometry& geometry);
    // The star of safe cell `cell` alone, on a transparent cell-sized picture: the match puts it
    // over a board drawn without stars, so that it stays upright when the board turns.
    static Engine::SpritePtr SafeStar(const BoardLook& look, int cell, float cellSize);
    // The whole board into (0, 0)-(size, size).
    static void Paint(cairo_t* cr, double size, const BoardLook& look, const BoardGeometry& geometry);
};

}  // namespace Kestrune::Inventory
