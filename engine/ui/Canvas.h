#pragma once
#include "engine/core/Component.h"

namespace Kestrune::Engine {

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // above the world (menus, HUD, popups)
    ScreenSpaceCamera,   // behind the world sprites (backgrounds of the match)
};

// A root of UI drawing and hit testing. A root canvas covers the virtual 1080 x 1920 canvas,
// centred on the origin. Canvases draw by sortingOrder (higher on top), then in the order of
// the root objects; inside a canvas later siblings draw on top. A nested canvas with
// overrideSorting starts its own layer; disabling any canvas hides its whole subtree.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;

protected:
    void Awake() override;
};

}  // namespace Kestrune::Engine
