#include "engine/ui/SpriteRenderer.h"

namespace Kestrune::Engine {

void SpriteRenderer::Draw(Painter& painter, const DrawContext& ctx) {
    if (!flipX && !flipY) {
        Image::Draw(painter, ctx);
        return;
    }
    // Mirror by drawing with a negative size: the painter flips mirrored quads.
    Vec2 saved = size;
    size = {flipX ? -size.x : size.x, flipY ? -size.y : size.y};
    Image::Draw(painter, ctx);
    size = saved;
}

}  // namespace Kestrune::Engine
