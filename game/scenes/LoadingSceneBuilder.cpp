/*
 * Lays out the waiting screen on two canvases, a tinted backdrop behind and the logo, die, label
 * and hint in front. The moving parts are left to components added here: the backdrop switcher,
 * the dots of the label, the random hint, the seasonal hat and LoadingScene, which drives the die
 * and the wait. LoadingScene comes last because it is given the die and the switcher made before
 * it.
 */
#include "game/scenes/LoadingSceneBuilder.h"

#include "engine/core/Runtime.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/scenes/LoadingScene.h"
#include "game/widgets/LoadingText.h"
#include "game/navigation/SceneLoader.h"
#include "platform/AssetFolder.h"
#include "game/widgets/BackgroundColorSwitcher.h"
#include "game/widgets/ChristmasItem.h"
#include "game/widgets/RandomTextUI.h"
#include "game/widgets/TextArrayScriptable.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/BrandHeader.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {
// Scene values.
constexpr float DieSize = 270;
constexpr float DieSpinSpeed = 110;  // degrees per second about each axis
constexpr Vec2 DiePosition{0, 60};

std::shared_ptr<const Scriptables::TextArrayScriptable> Hints() {
    // The file is read on the first call only. A failed load is kept as well: the error is
    // reported once, and later calls return the same null without another try.
    static const std::shared_ptr<const Scriptables::TextArrayScriptable> hints = [] {
        std::string error;
        auto loaded = Scriptables::TextArrayScriptable::Load(Platform::AssetFolder::Root() / "data" / "loading_texts.json", &error);
        if (!loaded) Kestrune::Engine::Runtime::Current().ReportError("loading hints: " + error);
        return loaded;
    }();
    return hints;
}
}  // namespace

void LoadingSceneBuilder::Register(Kestrune::Engine::Runtime& engine) {
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Loading), [] { Build(); });
}

void LoadingSceneBuilder::Build() {
    // Backdrop, coloured by the switcher.
    GameObject* back = B::MakeCanvas("Background Canvas", -10);
    Image* background = B::MakeFill(back, "Background", UI::WidgetArt::TintableBackground(), UiTheme::Purple);
    background->raycastTarget = false;
    auto* switcher = background->GetGameObject().AddComponent<UI::BackgroundColorSwitcher>();
    switcher->ImageRef = background;
    switcher->Colors = UI::WidgetBuilder::BackgroundPalette();

    // Order 0 against the backdrop's -10 keeps this canvas in front.
    GameObject* ui = B::MakeCanvas("Loading Canvas", 0);

    BrandHeader::Make(ui, 600, 136, Color(0.05f, 0.05f, 0.15f, 0.28f));
    GameObject* die = BrandHeader::MakeDie(ui, DiePosition, DieSize, 0.55f);

    // "Loading" stays put while its dots come and go: the label starts where the centred word would.
    const float labelSize = 72;
    float word = FontLibrary::LineWidth(FontStyle::Bold, labelSize, LoadingText::BaseText);
    const float box = 520;
    // The box is centred half its width to the right of where the word should start. With a word
    // 300 wide, the start is at -150 and the box centre at -150 + 260 = 110, so the box's left
    // edge falls on -150 again. Left alignment then holds the word there whatever follows it.
    Text* label = B::MakeLabel(ui, "Loading Text", LoadingText::BaseText, labelSize, {-word / 2 + box / 2, -250},
                               {box, 110}, Color::White(), TextAnchor::MiddleLeft);
    label->wrap = false;
    label->shadowOffset = {0, -6};
    label->shadowColor = Color(0, 0, 0, 0.3f);
    label->GetGameObject().AddComponent<LoadingText>();

    // A hint for the wait.
    Image* tip = B::MakeImage(ui, "Hint", UiTheme::Panel(), {0, -660}, {940, 250}, Color(1, 1, 1, 0.94f));
    tip->raycastTarget = false;
    Image* badge = B::MakeImage(&tip->GetGameObject(), "Badge", UiTheme::Pill(), {0, 78}, {150, 54}, UiTheme::Yellow);
    B::MakeLabel(&badge->GetGameObject(), "Label", "TIP", 30, {0, 0}, {140, 50}, UiTheme::Ink);
    Text* hint = B::MakeLabel(&tip->GetGameObject(), "Text", "", 38, {0, -20}, {800, 120}, UiTheme::Ink,
                              TextAnchor::MiddleCenter, FontStyle::Regular);
    hint->lineSpacing = 1.1f;
    if (auto hints = Hints()) {
        hint->GetGameObject().AddComponent<UI::RandomTextUI>()->LoadingTexts = hints;
    } else {
        // Without hints the whole card goes, badge included, so no empty panel is left on the
        // screen.
        tip->GetGameObject().SetActive(false);
    }

    // In season, the logo wears a hat.
    GameObject* season = B::MakeNode(ui, "Christmas", {0, 0}, {1080, 1920});
    Image* hat = B::MakeImage(season, "Santa Hat", UI::WidgetArt::SantaHat(), {-352, 690}, {150, 131});
    hat->raycastTarget = false;
    hat->GetTransform().SetLocalEulerAngles({0, 0, 18});
    hat->GetGameObject().SetActive(false);
    // The component sits on the season node, which stays active while the hat itself is switched
    // off.
    auto* christmas = season->AddComponent<UI::ChristmasItem>();
    christmas->ChristmasItemObject = &hat->GetGameObject();
    christmas->ItemParent = season;

    GameObject* controller = GameObject::Create("Loading Scene");
    auto* loading = controller->AddComponent<LoadingScene>();
    // The references are set after the component is added. LoadingScene checks both before use, so
    // with an empty one it leaves out that effect and still loads its target.
    loading->RotateSpeed = DieSpinSpeed;
    loading->DiceTransform = die;
    loading->ColorSwitcher = switcher;
}

}  // namespace Kestrune
