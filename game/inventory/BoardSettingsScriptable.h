#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "game/inventory/InventoryItemScriptableBase.h"
#include "game/inventory/art/BoardArt.h"

namespace Kestrune::Scriptables {

// A board design. Positions are local to the board's root (the board drawn unrotated, y up,
// origin at the centre of cell 113); the yard lists hold one place per piece 0-3.
struct BoardSettingsScriptable : InventoryItemScriptableBase {
    Engine::Vec3 BlueTagPosition, RedTagPosition, GreenTagPosition, YellowTagPosition;
    std::vector<Engine::Vec3> BluePositions, RedPositions, GreenPositions, YellowPositions;

    // Cell numbers (1-225) tagged "Safe": a piece standing there can't be captured.
    std::vector<int> SafeCells;
    // Cell numbers whose square allows a bomb to be laid.
    std::vector<int> BombCells;

    // Side of one cell in board units; the cell grid is 15 cells of this size, centred on the
    // origin. ImageSprite is the grid plus FrameWidth on every side.
    float CellSize = 68;
    float FrameWidth = 30;

    // The look the picture was drawn with, when it came from design data (the match redraws the
    // board without stars and keeps its stars upright).
    std::optional<Inventory::BoardLook> Look;

    // What of this board shows in its picture; its safe cells' stars only `withStars`.
    Inventory::BoardGeometry Geometry(bool withStars = true) const;
    // Draws ImageSprite and ThumbnailSprite in `look` from this board's data, and keeps the look.
    void DrawWith(const Inventory::BoardLook& look);

    // Centre of cell n (1-225) in the board's local space.
    Engine::Vec3 CellPosition(int n) const { return CellCentre(n, CellSize); }
    // The centre of cell n (1 top left, row by row, 225 bottom right) of a 15 x 15 grid of cells
    // of `cellSize`, centred on the origin, y up.
    static Engine::Vec3 CellCentre(int n, float cellSize) {
        const int r = (n - 1) / 15, c = (n - 1) % 15;
        return {(static_cast<float>(c) - 7) * cellSize, (7 - static_cast<float>(r)) * cellSize, 0};
    }
};

}  // namespace Kestrune::Scriptables
