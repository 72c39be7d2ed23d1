/*
 * Draws a small picture of a piece, board or die from a few colours. Draw keeps a resizable sprite
 * whose painter calls the matching art routine, and rebuilds it only when the kind or a colour
 * changes. The m_Drawn fields remember what the present sprite was made from.
 */
#include "game/inventory/ModelThumbnail.h"

#include <cmath>

#include "engine/render/VectorArt.h"
#include "game/inventory/art/ArtKit.h"
#include "game/inventory/art/BoardArt.h"
#include "game/inventory/art/PieceArt.h"

namespace Kestrune::Inventory {

using namespace Engine;

// The one painter of each kind, fed from the thumbnail's colours.
void ModelThumbnail::PaintPiece(cairo_t* cr, double w, double h, Color body, Color highlight) {
    PieceLook look;
    look.outline = highlight;
    PieceArt::Paint(cr, w, h, look, body);
}

// Derives the whole board look from two colours and the four seat colours; the frame and cell
// shades are multiples of frame and cells.
void ModelThumbnail::PaintBoard(cairo_t* cr, double w, double h, Color frame, Color cells, const Color seats[4]) {
    BoardLook look;
    look.frameTop = ArtKit::Shade(frame, 1.15f);
    look.frameBottom = ArtKit::Shade(frame, 0.75f);
    look.frameRim = ArtKit::Shade(frame, 0.55f);
    look.track = cells;
    look.trackShade = ArtKit::Shade(cells, 0.94f);
    look.line = ArtKit::Shade(cells, 0.78f);
    look.yardInner = cells;
    look.mark = ArtKit::Shade(cells, 0.7f);
    for (int i = 0; i < 4; ++i) look.seats[static_cast<size_t>(i)] = seats[i];
    const double size = std::min(w, h);
    cairo_save(cr);
    // Centres the square board: in a 100 by 60 area size is 60 and the board moves 20 to the
    // right.
    cairo_translate(cr, (w - size) / 2, (h - size) / 2);
    BoardArt::Paint(cr, size, look, BoardGeometry{});
    cairo_restore(cr);
}

void ModelThumbnail::Draw(Painter& p, const DrawContext& ctx) {
    Color c = DrawColor(ctx);
    if (c.a <= 0.002f) return;
    // Any new input that affects the painting must be compared here and stored below, or the old
    // picture stays. The tint c is left out because it is applied when the texture is drawn.
    bool same = m_Sprite && m_DrawnKind == kind && m_DrawnPrimary == primary && m_DrawnSecondary == secondary;
    for (int i = 0; i < 4 && same; ++i) same = m_DrawnSeats[i] == seats[i];
    if (!same) {
        ModelKind k = kind;
        Color a = primary, b = secondary;
        Color st[4] = {seats[0], seats[1], seats[2], seats[3]};
        // Captures copies of the colours instead of this, so the painter does not depend on the
        // widget's later state.
        m_Sprite = Sprite::Resizable([k, a, b, st](cairo_t* cr, double w, double h) {
            if (k == ModelKind::Piece)
                PaintPiece(cr, w, h, a, b);
            else if (k == ModelKind::Board)
                PaintBoard(cr, w, h, a, b, st);
            else
                DieArt::Paint(cr, w / 2, h / 2, std::min(w, h) * 0.5,
                              Quat::AxisAngle({1, 0, 0}, -28) * Quat::AxisAngle({0, 1, 0}, 32), DieStyle{a, b, true});
        });
        m_DrawnKind = kind;
        m_DrawnPrimary = primary;
        m_DrawnSecondary = secondary;
        for (int i = 0; i < 4; ++i) m_DrawnSeats[i] = seats[i];
    }
    Rect r = LocalRect();
    // Camera zoom counts only for world drawing, where it changes the pixel size asked of the
    // sprite.
    float zoom = ctx.world ? ctx.cameraZoom : 1;
    TextureRef tex = p.SpriteTexture(*m_Sprite, PixelsFor(r.width, p.PixelsPerUnit(), zoom), PixelsFor(r.height, p.PixelsPerUnit(), zoom));
    p.DrawTexture(tex, nullptr, ToCanvas(r, ctx), c);
}

}  // namespace Kestrune::Inventory
