/*
 * Builds a small frame-rate label on its own canvas and rebuilds it whenever a scene loads.
 */
#include "game/flow/FpsOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "game/widgets/FPSDisplay.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

GameObject* FpsOverlay::Build() {
    GameObject* canvas = B::MakeCanvas(Name, 1000);
    Image* plate = B::MakeImage(canvas, "Plate", nullptr, {-390, 930}, {280, 52}, Color(0, 0, 0, 0.55f));
    // Neither plate nor label takes pointer hits, so controls beneath them stay usable.
    plate->raycastTarget = false;
    Text* label = B::MakeLabel(&plate->GetGameObject(), "Label", "", 30, {0, 0}, {260, 44}, Color::White(),
                               TextAnchor::MiddleCenter, FontStyle::Bold);
    label->raycastTarget = false;
    label->wrap = false;
    label->GetGameObject().AddComponent<Utility::FPSDisplay>();
    return canvas;
}

Subscription FpsOverlay::ShowInEveryScene(Runtime& engine) {
    // A scene loaded before this call gets no overlay from it; the caller receives the
    // subscription.
    return engine.OnSceneLoaded.Subscribe([](const std::string&) { Build(); });
}

}  // namespace Kestrune
