#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Viewport.h"

namespace Kestrune::Engine {

void Canvas::Awake() {
    GameObject& g = GetGameObject();
    if (g.Parent() == nullptr)
        if (auto* rt = g.GetRectTransform()) rt->Place({0, 0}, {Viewport::CanvasWidth, Viewport::CanvasHeight});
}

}  // namespace Kestrune::Engine
