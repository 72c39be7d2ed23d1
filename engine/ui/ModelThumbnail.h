#pragma once
#include "engine/render/DieArt.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Kestrune::Engine {

enum class ModelKind { Die, Piece, Board };

// The picture of a 3D design in an inventory entry: a die at three-quarter view, a Ludo piece,
// or a small board, drawn in the design's colours. Redrawn only when a field changes.
class ModelThumbnail : public Graphic {
public:
    ModelThumbnail() { raycastTarget = false; }

    ModelKind kind = ModelKind::Piece;
    Color primary = Color::Rgb(0x2f7bff);   // piece body, board frame, die body
    Color secondary = Color::Rgb(0xffffff); // piece highlight, board cells, die pips
    // Board quadrants, in seat order (Blue, Red, Green, Yellow by default).
    Color seats[4] = {Color::Rgb(0x2f7bff), Color::Rgb(0xf0413c), Color::Rgb(0x2fbf5b), Color::Rgb(0xffc928)};

    void Draw(Painter& painter, const DrawContext& ctx) override;

    // The painting itself, for anyone who wants the art without the component (w x h units).
    static void PaintPiece(cairo_t* cr, double w, double h, Color body, Color highlight);
    static void PaintBoard(cairo_t* cr, double w, double h, Color frame, Color cells, const Color seats[4]);

private:
    SpritePtr m_Sprite;
    ModelKind m_DrawnKind = ModelKind::Piece;
    Color m_DrawnPrimary, m_DrawnSecondary, m_DrawnSeats[4];
};

}  // namespace Kestrune::Engine
