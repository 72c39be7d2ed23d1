/*
 * Puts together a simple start screen: wallet displays, logo, a tilted die and two buttons that
 * lead to the match set-up popup. Register ties the screen to the Start scene, and Build runs when
 * that scene is made. Both buttons go through OpenSetup, which hands their game type to one shared
 * popup.
 */
#include "game/scenes/PlaceholderMenu.h"

#include "engine/core/Runtime.h"
#include "game/menus/widgets/DieView.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/flow/SceneLoader.h"
#include "game/menus/widgets/LudoButton.h"
#include "game/menus/widgets/WidgetBuilder.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/scenes/MatchSetupPopupBuilder.h"
#include "game/scenes/WalletDisplayBuilder.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

using namespace Engine;
using UI::DieView;
using B = UiBuilder;
using Enums::GameType;

void PlaceholderMenu::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Start), [] { Build(); });
}

void PlaceholderMenu::Build() {
    GameObject* canvas = B::MakeCanvas("Menu Canvas");
    // The backdrop is decoration and takes no taps; the same goes for the tagline, glow, die and
    // note below.
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    auto* menu = canvas->AddComponent<PlaceholderMenu>();
    // Rewarded advertisements (the wallet's plus buttons, the entry fee offer) are asked for here.
    GameObject::Create("Ads Manager")->AddComponent<Ads::AdsManager>();

    WalletDisplayBuilder::MakeCoins(canvas, {-250, 860});
    WalletDisplayBuilder::MakeGems(canvas, {250, 860});

    Text* logo = B::MakeLabel(canvas, "Logo", "KESTRUNE", 136, {0, 640}, {1000, 170}, Color::White());
    // Keeps the name on one line even if it outgrows its box.
    logo->wrap = false;
    logo->outlineWidth = 8;
    logo->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.55f);
    logo->shadowOffset = {0, -12};
    logo->shadowColor = Color(0, 0, 0, 0.3f);
    Image* chip = B::MakeImage(canvas, "Tagline", UiTheme::Pill(), {0, 505}, {330, 76}, Color(1, 1, 1, 0.14f));
    chip->raycastTarget = false;
    B::MakeLabel(&chip->GetGameObject(), "Label", "LUDO", 40, {0, 0}, {300, 60}, Color(1, 1, 1, 0.92f));

    // At 560 against the die's 210, it shows as a halo around it.
    B::MakeImage(canvas, "Glow", UiTheme::Glow(), {0, 200}, {560, 560}, Color(1, 1, 1, 0.3f))->raycastTarget = false;
    GameObject* die = B::MakeNode(canvas, "Dice", {0, 200}, {210, 210});
    die->AddComponent<DieView>()->raycastTarget = false;
    // Turned about two axes so that more than one face can be seen.
    die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));

    Ref<PlaceholderMenu> ref(menu);
    // The two buttons are 190 high and their centres 240 apart, which leaves a gap of 50.
    LudoButton* bots = UI::WidgetBuilder::MakeLudoButton(canvas, "Play vs bots", "PLAY VS BOTS", {0, -190}, {760, 190},
                                                         UiTheme::Green);
    // The handler holds a Ref, since the menu component may be gone when a click arrives.
    bots->Clicks.AddListener([ref] {
        if (ref) ref->OpenSetup(GameType::WithBot);
    });
    LudoButton* local = UI::WidgetBuilder::MakeLudoButton(canvas, "Pass and play", "PASS AND PLAY", {0, -430},
                                                          {760, 190}, UiTheme::Blue);
    local->Clicks.AddListener([ref] {
        if (ref) ref->OpenSetup(GameType::Local);
    });

    // Says plainly that this is not the finished menu.
    Image* note = B::MakeImage(canvas, "Note", UiTheme::Pill(), {0, -760}, {820, 90}, Color(0.05f, 0.05f, 0.15f, 0.35f));
    note->raycastTarget = false;
    Text* t = B::MakeLabel(&note->GetGameObject(), "Label", "Temporary menu: the full start screen is on its way", 32,
                           {0, 0}, {780, 60}, Color(1, 1, 1, 0.8f), TextAnchor::MiddleCenter, FontStyle::Regular);
    t->wrap = false;

    // May come after the buttons are wired, because OpenSetup reads StartHandler at the click and
    // not during the build.
    menu->StartHandler = MatchSetupPopupBuilder::Build();
}

// Without a start handler the click does nothing. The popup is reused, so the type is passed again
// at each opening.
void PlaceholderMenu::OpenSetup(GameType type) {
    if (GameStartHandler* h = StartHandler.Get()) h->Open(type);
}

}  // namespace Kestrune
