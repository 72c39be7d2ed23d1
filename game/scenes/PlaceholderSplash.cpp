/*
 * Shows the logo, a die and a wave of dots, then moves on to the start screen. Build only lays out
 * the picture; the timer belongs to the component it adds at the end, whose Start schedules the
 * scene change. Without that component the screen would stay up for good.
 */
#include "game/scenes/PlaceholderSplash.h"

#include <string>

#include "engine/core/Runtime.h"
#include "game/menus/widgets/DieView.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/flow/SceneLoader.h"
#include "game/menus/widgets/AnimatedDot.h"

namespace Kestrune {

using namespace Engine;
using UI::DieView;
using B = UiBuilder;

void PlaceholderSplash::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Splash), [] { Build(); });
}

void PlaceholderSplash::Build() {
    GameObject* canvas = B::MakeCanvas("Splash Canvas");
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;

    Text* logo = B::MakeLabel(canvas, "Logo", "KESTRUNE", 150, {0, 420}, {1040, 190}, Color::White());
    logo->wrap = false;
    logo->outlineWidth = 8;
    logo->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.55f);
    logo->shadowOffset = {0, -12};
    logo->shadowColor = Color(0, 0, 0, 0.3f);
    Image* chip = B::MakeImage(canvas, "Tagline", UiTheme::Pill(), {0, 275}, {330, 76}, Color(1, 1, 1, 0.14f));
    chip->raycastTarget = false;
    B::MakeLabel(&chip->GetGameObject(), "Label", "LUDO", 40, {0, 0}, {300, 60}, Color(1, 1, 1, 0.92f));

    // Wider than the die by 400, so its light shows all around.
    B::MakeImage(canvas, "Glow", UiTheme::Glow(), {0, -60}, {640, 640}, Color(1, 1, 1, 0.35f))->raycastTarget = false;
    GameObject* die = B::MakeNode(canvas, "Dice", {0, -60}, {240, 240});
    die->AddComponent<DieView>()->raycastTarget = false;
    die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));

    // A wave of dots: the game is starting.
    GameObject* wave = B::MakeNode(canvas, "Dots", {0, -420}, {240, 80});
    // Four dots 56 apart, centred on the node: x is -84, -28, 28 and 84. Another dot needs a new
    // first x to keep the row centred.
    for (int i = 0; i < 4; ++i) {
        Image* dot = B::MakeImage(wave, "Dot " + std::to_string(i), UiTheme::Circle(), {-84.0f + 56 * i, 0}, {38, 38},
                                  Color(1, 1, 1, 0.85f));
        dot->raycastTarget = false;
        auto* d = dot->GetGameObject().AddComponent<UI::AnimatedDot>();
        // Each dot starts 0.12 seconds after the one to its left, at 0, 0.12, 0.24 and 0.36, which
        // makes the hop travel along the row.
        d->Delay = 0.12f * i;
        d->Duration = 0.35f;
        d->YOffset = 34;
    }

    // Kept on an object of its own, apart from the canvas.
    GameObject::Create("Splash")->AddComponent<PlaceholderSplash>();
}

// Waits through the engine's scheduler, so the dots go on moving meanwhile. The callback captures
// nothing and does not touch this component.
void PlaceholderSplash::Start() {
    // Straight to the menu, as the real splash goes after a silent sign-in.
    Kestrune::Engine::Runtime::Current().GetScheduler().Invoke(
        ShowSeconds, [] { SceneLoader::Load(SceneLoader::Scene::Start); }, InstanceId());
}

}  // namespace Kestrune
