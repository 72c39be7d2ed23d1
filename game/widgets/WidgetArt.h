#pragma once
#include "engine/render/Sprite.h"

namespace Kestrune::UI {

// Art of the shared widgets, drawn in code once and shared through the sprite cache. Greys and
// white, so an Image's colour tints it, except where a picture has colours of its own.
class WidgetArt {
public:
    // A screen backdrop that takes its colour from the image: light at the top, deeper below,
    // with a soft glow and faint rays.
    static Engine::SpritePtr TintableBackground();
    // Three quarters of a ring with a fading tail: the busy spinner.
    static Engine::SpritePtr SpinnerArc();
    // A chunky arrow pointing right (play / next icons).
    static Engine::SpritePtr Arrow();
    // A Santa hat, in its own colours (the seasonal decoration).
    static Engine::SpritePtr SantaHat();
    // A round badge with a thin inner ring (the network icon's plate).
    static Engine::SpritePtr Badge();
};

}  // namespace Kestrune::UI
