#pragma once
#include "game/inventory/art/DieArt.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Kestrune::Inventory {

enum class ModelKind { Die, Piece, Board };

// The picture of a design in an inventory entry: a die at three-quarter view, a piece, or a small
// board, drawn in the design's colours by the one painter of each kind. Redrawn only when a field changes.
class ModelThumbnail : public Engine::Graphic {
public:
    ModelThumbnail() { raycastTarget = false; }

    ModelKind kind = ModelKind::Piece;
    Engine::Color primary = Engine::Color::Rgb(0x2f7bff);   // piece body, board frame, die body
    Engine::Color secondary = Engine::Color::Rgb(0xffffff); // piece highlight, board cells, die pips
    // Board quadrants, in seat order (Blue, Red, Green, Yellow by default).
    Engine::Color seats[4] = {Engine::Color::Rgb(0x2f7bff), Engine::Color::Rgb(0xf0413c), Engine::Color::Rgb(0x2fbf5b), Engine::Color::Rgb(0xffc928)};

    void Draw(Engine::Painter& painter, const Engine::DrawContext& ctx) override;

    // The painting itself, for anyone who wants the art without the component (w x h units):
    // the designs' own painters, in these colours.
    static void PaintPiece(cairo_t* cr, double w, double h, Engine::Color body, Engine::Color highlight);
    static void PaintBoard(cairo_t* cr, double w, double h, Engine::Color frame, Engine::Color cells, const Engine::Color seats[4]);

private:
    Engine::SpritePtr m_Sprite;
    ModelKind m_DrawnKind = ModelKind::Piece;
    Engine::Color m_DrawnPrimary, m_DrawnSecondary, m_DrawnSeats[4];
};

}  // namespace Kestrune::Inventory
