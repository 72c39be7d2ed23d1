#include "game/scenes/WalletDisplayBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/ParticleBurst.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/EconomySounds.h"
#include "game/menus/wallet/CoinsUI.h"
#include "game/menus/wallet/GemsUI.h"
#include "game/menus/wallet/PlayerXpUI.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using W = WalletDisplayBuilder;

namespace {

// The pill, the icon over its left end and the number; returns the display's object.
GameObject* Counter(GameObject* parent, const std::string& name, Vec2 position, SpritePtr icon, bool withPlus) {
    GameObject* display = B::MakeNode(parent, name, position, {W::Width, W::Height});
    B::AddImage(display, UiTheme::Pill(), Color(0.04f, 0.05f, 0.16f, 0.55f), false);
    B::MakeImage(display, "Icon Glow", UiTheme::Glow(), {-W::Width / 2 + 30, 0}, {150, 150}, Color(1, 1, 1, 0.25f))
        ->raycastTarget = false;
    B::MakeImage(display, "Icon", std::move(icon), {-W::Width / 2 + 30, 0}, {112, 112})->raycastTarget = false;
    const float right = withPlus ? 80.0f : 20.0f;
    Text* count = B::MakeLabel(display, "Count", "0", 50, {(90 - right) / 2 - 10, 0}, {W::Width - 90 - right, 80},
                               Color::White(), TextAnchor::MiddleCenter);
    count->raycastTarget = false;
    count->wrap = false;
    count->shadowOffset = {0, -4};
    return display;
}

template <typename Display>
Display* Currency(GameObject* parent, const std::string& name, Vec2 position, SpritePtr icon, Color glint) {
    GameObject* object = Counter(parent, name, position, icon, true);
    auto* sound = object->AddComponent<AudioSource>();
    sound->clip = EconomySounds::Reward();
    sound->playOnAwake = false;

    // The burst comes out of the icon, above the pill.
    GameObject* burst = B::MakeNode(object, "Particles", {-W::Width / 2 + 30, 0}, {10, 10});
    auto* particles = burst->AddComponent<UI::ParticleBurst>();
    particles->ParticleSprite = std::move(icon);
    particles->Tint = glint;

    auto* display = object->AddComponent<Display>();
    display->CountText = object->FindChild("Count")->GetComponent<Text>();
    display->Particles = particles;

    LudoButton* plus = UI::WidgetBuilder::MakeLudoButton(object, "Add", "+", {W::Width / 2 - 44, 0}, {78, 78},
                                                         UiTheme::Green, Enums::LudoButtonAnimation::SelfScale);
    // The sign is bigger than a caption: its box is the whole face, so it fits at its own size.
    if (GameObject* label = plus->GetGameObject().FindChild("Label"))
        if (auto* t = label->GetComponent<Text>()) {
            t->fontSize = 60;
            label->GetRectTransform()->Place({0, 78 * 0.045f}, {78, 78 * 0.8f});
        }
    Ref<Display> ref(display);
    plus->Clicks.AddListener([ref] {
        if (Display* d = ref.Get()) d->Add();
    });
    return display;
}

}  // namespace

UI::CoinsUI* WalletDisplayBuilder::MakeCoins(GameObject* parent, Vec2 position) {
    return Currency<UI::CoinsUI>(parent, "Coins", position, UiTheme::Coin(), Color::Rgb(0xffd34d));
}

UI::GemsUI* WalletDisplayBuilder::MakeGems(GameObject* parent, Vec2 position) {
    return Currency<UI::GemsUI>(parent, "Gems", position, UiTheme::Gem(), Color::Rgb(0x7fe3ff));
}

UI::PlayerXpUI* WalletDisplayBuilder::MakeXp(GameObject* parent, Vec2 position) {
    GameObject* object = Counter(parent, "XP", position, UiTheme::Star(), false);
    auto* display = object->AddComponent<UI::PlayerXpUI>();
    display->CountText = object->FindChild("Count")->GetComponent<Text>();
    return display;
}

}  // namespace Kestrune
