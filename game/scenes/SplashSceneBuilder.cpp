/*
 * Registers the splash scene and builds it: backdrop, brand header, die and a wave of dots, then
 * the FirebaseInit and SplashController objects. Build hands the controller the Firebase component
 * and the update popup, whose two buttons call back into the controller. Nothing here opens that
 * popup or leaves the scene.
 */
#include "game/scenes/SplashSceneBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/SplashController.h"
#include "game/navigation/SceneLoader.h"
#include "game/widgets/AnimatedDot.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/BrandHeader.h"
#include "game/services/FirebaseInit.h"

namespace Kestrune {

using namespace Engine;
using Auth::SplashController;
using B = UiBuilder;
using UI::WidgetBuilder;

namespace {

// The Ref lets a tap that comes after the controller is gone do nothing.
void Wire(LudoButton* button, SplashController* splash, void (SplashController::*action)()) {
    Ref<SplashController> ref(splash);
    button->Clicks.AddListener([ref, action] {
        if (SplashController* s = ref.Get()) (s->*action)();
    });
}

// Needs the controller first, because both buttons are wired to it. The popup's content must have
// a child named "Body", which is used unchecked.
Popup* UpdatePopup(SplashController* splash) {
    Popup* popup = WidgetBuilder::MakePopup("Update Available Popup", "Update Available", {900, 860}, 60);
    GameObject* body = popup->Content->FindChild("Body");
    Text* text = B::MakeLabel(body, "Message", "A new version of Kestrune is in the store, with fixes and new things to play.",
                              42, {0, 120}, {740, 200}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    text->lineSpacing = 1.15f;
    Wire(WidgetBuilder::MakeLudoButton(body, "Update Button", "UPDATE", {0, -90}, {600, 130}, UiTheme::Green), splash,
         &SplashController::OpenStoreStore);
    Wire(WidgetBuilder::MakeLudoButton(body, "Skip Button", "LATER", {0, -250}, {600, 110}, UiTheme::Muted), splash,
         &SplashController::Skip);
    return popup;
}

}  // namespace

void SplashSceneBuilder::Register(Runtime& engine) {
    // Registers only the builder; the objects are made when the engine runs it.
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Splash), [] { Build(); });
}

void SplashSceneBuilder::Build() {
    GameObject* canvas = B::MakeCanvas("Splash Canvas");
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    BrandHeader::Make(canvas, 420, 150, Color(1, 1, 1, 0.14f));
    BrandHeader::MakeDie(canvas, {0, -60}, 240, 0.35f);

    // A wave of dots: the game is starting.
    GameObject* wave = B::MakeNode(canvas, "Dots", {0, -420}, {240, 80});
    // The dots stand at x -84, -28, 28 and 84, centred on the node. Their delays of 0, 0.12, 0.24
    // and 0.36 turn one shared movement into a wave; another number of dots needs a new start x.
    for (int i = 0; i < 4; ++i) {
        Image* dot = B::MakeImage(wave, "Dot " + std::to_string(i), UiTheme::Circle(), {-84.0f + 56 * i, 0}, {38, 38},
                                  Color(1, 1, 1, 0.85f));
        dot->raycastTarget = false;
        auto* d = dot->GetGameObject().AddComponent<UI::AnimatedDot>();
        d->Delay = 0.12f * i;
        d->Duration = 0.35f;
        d->YOffset = 34;
    }

    auto* firebase = GameObject::Create("Firebase")->AddComponent<FirebaseInit>();
    auto* splash = GameObject::Create("Splash")->AddComponent<SplashController>();
    splash->FirebaseInit = firebase;
    splash->UpdateAvailablePopup = UpdatePopup(splash);
}

}  // namespace Kestrune
