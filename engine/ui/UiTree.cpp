/*
 * Flattens the object hierarchy into the draw lists of a UiScene. Collect walks the roots depth
 * first; Walker files each active graphic under the world list or the layer of its canvas, handing
 * group alpha and tap blocking down to the children. The layers are then split by mode and sorted.
 * The lists hold raw pointers, so a scene must not outlive the objects it was collected from.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Kestrune::Engine {
namespace {
struct Walker {
    UiScene& scene;
    std::vector<UiLayer> layers;

    // layer: index into `layers`, or -1 for world space. Indices survive the vector growing.
    void Visit(GameObject* g, int layer, float alpha, bool blocks) {
        if (!g->ActiveInHierarchy() || g->IsDestroyed()) return;
        for (auto& c : g->Components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            if (!canvas || canvas->IsDestroyed()) continue;
            if (!canvas->Enabled()) return;  // a disabled canvas hides its whole subtree
            // A nested canvas without overrideSorting opens no layer: its graphics join the
            // enclosing one and its own sortingOrder has no effect.
            if (layer < 0 || canvas->overrideSorting) {
                UiLayer nl;
                nl.canvas = canvas;
                nl.sortingOrder = canvas->sortingOrder;
                // A nested layer takes the mode of the layer around it, so it can't move from
                // background to overlay.
                nl.mode = layer >= 0 ? layers[layer].mode : canvas->renderMode;
                layers.push_back(std::move(nl));
                // The parameter is a copy, so the new layer holds for this object and its
                // children, not for its siblings.
                layer = static_cast<int>(layers.size()) - 1;
            }
            break;
        }
        // Factors multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25. Once
        // blocks is false, no group further down can turn it back on.
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->Enabled()) {
                alpha *= cg->alpha;
                blocks = blocks && cg->blocksRaycasts;
            }
        // Own graphics go in before the children's, so children draw over their parent.
        for (auto& c : g->Components())
            if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->IsActiveAndEnabled()) {
                UiDrawItem item{gr, alpha, blocks};
                if (layer < 0)
                    scene.world.push_back(item);
                else
                    layers[layer].items.push_back(item);
            }
        for (auto* ch : g->Children()) Visit(ch, layer, alpha, blocks);
    }
};
}  // namespace

UiScene UiScene::Collect(Runtime& engine) {
    UiScene scene;
    if (Camera2D* cam = Camera2D::Main()) {
        scene.worldContext.world = true;
        scene.worldContext.cameraPosition = cam->GetTransform().Position().xy();
        scene.worldContext.cameraZoom = cam->Zoom();
    } else {
        scene.worldContext.world = true;
    }
    Walker w{scene, {}};
    auto roots = engine.Roots();
    for (auto* r : roots) w.Visit(r, -1, 1, true);
    // The sort must be stable: graphics of equal order keep their hierarchy order.
    std::stable_sort(scene.world.begin(), scene.world.end(), [](const UiDrawItem& a, const UiDrawItem& b) {
        return a.graphic->sortingOrder < b.graphic->sortingOrder;
    });
    for (auto& l : w.layers) {
        if (l.mode == CanvasRenderMode::ScreenSpaceCamera)
            scene.background.push_back(std::move(l));
        else
            scene.overlay.push_back(std::move(l));
    }
    auto bySorting = [](const UiLayer& a, const UiLayer& b) { return a.sortingOrder < b.sortingOrder; };
    std::stable_sort(scene.background.begin(), scene.background.end(), bySorting);
    std::stable_sort(scene.overlay.begin(), scene.overlay.end(), bySorting);
    return scene;
}

}  // namespace Kestrune::Engine
