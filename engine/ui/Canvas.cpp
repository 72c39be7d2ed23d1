#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/Viewport.h"
#include "engine/ui/EventSystem.h"

namespace Kestrune::Engine {

void Canvas::Awake() {
    // A UI is tappable from its first frame, whoever builds it.
    EventSystem::Get();
    GameObject& g = GetGameObject();
    if (g.Parent() == nullptr)
        if (auto* rt = g.GetRectTransform()) rt->Place({0, 0}, {Viewport::CanvasWidth, Viewport::CanvasHeight});
}

}  // namespace Kestrune::Engine
