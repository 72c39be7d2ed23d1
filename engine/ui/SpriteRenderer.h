#pragma once
#include "engine/ui/Image.h"

namespace Kestrune::Engine {

// A sprite in the world (the board, the pieces): an Image on a plain object, `size` world
// units across, drawn through Camera2D by sortingOrder. Not a tap target unless asked.
class SpriteRenderer : public Image {
public:
    SpriteRenderer() { raycastTarget = false; }
    bool flipX = false;
    bool flipY = false;

    void Draw(Painter& painter, const DrawContext& ctx) override;
};

}  // namespace Kestrune::Engine
