/*
 * Builds the wallet counters from one shared pill. Coins and gems go through Currency, which adds
 * the reward sound, particles, an offer popup and the plus button, and stores these parts in the
 * display component. A tap on plus calls the display's Add, and the popup's buttons call Close or
 * Watch on the offer. XP takes the bare pill with its number.
 */
#include "game/scenes/WalletDisplayBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/ParticleBurst.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/EconomySounds.h"
#include "game/menus/wallet/CoinsUI.h"
#include "game/menus/wallet/GemsUI.h"
#include "game/menus/wallet/PlayerXpUI.h"
#include "game/menus/wallet/RewardOfferPopup.h"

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
    // The icon hangs over the pill's end: centred at -135 and 112 wide, it reaches -191, while the
    // pill ends at -165.
    B::MakeImage(display, "Icon", std::move(icon), {-W::Width / 2 + 30, 0}, {112, 112})->raycastTarget = false;
    // Space kept free at the right end. With a plus the number's box is 160 wide around -5, from
    // -85 to 75, and stops short of the plus face at 82. Without one it is 220 wide around 25,
    // from -85 to 135. The left edge stays the same.
    const float right = withPlus ? 80.0f : 20.0f;
    Text* count = B::MakeLabel(display, "Count", "0", 50, {(90 - right) / 2 - 10, 0}, {W::Width - 90 - right, 80},
                               Color::White(), TextAnchor::MiddleCenter);
    count->raycastTarget = false;
    count->wrap = false;
    count->shadowOffset = {0, -4};
    return display;
}

// The offer before a wallet's advertisement and the word after it, one per display.
UI::RewardOfferPopup* OfferPopup(const std::string& name, SpritePtr icon) {
    // Sorting order 65 keeps the offer above the start screen's notice and abandon popups.
    Popup* popup = UI::WidgetBuilder::MakePopup(name + " Offer", "Free " + name, {820, 600}, 65);
    GameObject* body = popup->Content ? popup->Content->FindChild("Body") : nullptr;
    auto* offer = popup->GetGameObject().AddComponent<UI::RewardOfferPopup>();
    // Without a "Body" child there is nowhere to put the contents, so the offer is returned with
    // its text and button fields unset.
    if (!body) return offer;
    B::MakeImage(body, "Icon", std::move(icon), {0, 110}, {120, 120})->raycastTarget = false;
    Text* message = B::MakeLabel(body, "Message", "", 38, {0, -10}, {700, 110}, UiTheme::Muted, TextAnchor::MiddleCenter,
                                 FontStyle::Regular);
    message->raycastTarget = false;
    offer->MessageText = message;
    Ref<UI::RewardOfferPopup> ref(offer);
    // Both choices hang on one node so that a single switch shows or hides the pair. OK sits at
    // the same height and starts inactive, as it belongs to the word after the advertisement.
    GameObject* choices = B::MakeNode(body, "Choices", {0, -140}, {700, 120});
    UI::WidgetBuilder::MakeLudoButton(choices, "No Thanks", "NO THANKS", {-180, 0}, {320, 116}, UiTheme::Muted)
        ->Clicks.AddListener([ref] {
            if (UI::RewardOfferPopup* o = ref.Get()) o->Close();
        });
    UI::WidgetBuilder::MakeLudoButton(choices, "Watch", "WATCH", {180, 0}, {320, 116}, UiTheme::Green)
        ->Clicks.AddListener([ref] {
            if (UI::RewardOfferPopup* o = ref.Get()) o->Watch();
        });
    offer->OfferButtons = choices;
    LudoButton* ok = UI::WidgetBuilder::MakeLudoButton(body, "OK", "OK", {0, -140}, {320, 116}, UiTheme::Green);
    ok->Clicks.AddListener([ref] {
        if (UI::RewardOfferPopup* o = ref.Get()) o->Close();
    });
    offer->DoneButton = &ok->GetGameObject();
    ok->GetGameObject().SetActive(false);
    return offer;
}

// Display must offer CountText, Particles, Offer and an Add method. The icon is passed on as a
// copy because it is used three times: in the pill, as the particle sprite and in the offer.
// Moving it in the first call would leave the others without it.
template <typename Display>
Display* Currency(GameObject* parent, const std::string& name, Vec2 position, SpritePtr icon, Color glint) {
    GameObject* object = Counter(parent, name, position, icon, true);
    auto* sound = object->AddComponent<AudioSource>();
    sound->clip = EconomySounds::Reward();
    // The clip is ready but must not sound when the screen appears.
    sound->playOnAwake = false;

    // The burst comes out of the icon, above the pill.
    GameObject* burst = B::MakeNode(object, "Particles", {-W::Width / 2 + 30, 0}, {10, 10});
    auto* particles = burst->AddComponent<UI::ParticleBurst>();
    particles->ParticleSprite = icon;
    particles->Tint = glint;

    auto* display = object->AddComponent<Display>();
    // Looked up by the name Counter gives the label; renaming it there would make this a null
    // access.
    display->CountText = object->FindChild("Count")->GetComponent<Text>();
    display->Particles = particles;
    display->Offer = OfferPopup(name, icon);

    // The face is drawn at 78 units; the tap reaches a whole fingertip (110) around it.
    LudoButton* plus = UI::WidgetBuilder::MakeLudoButton(object, "Add", "", {W::Width / 2 - 44, 0},
                                                         {W::PlusTapSide, W::PlusTapSide}, Color::Clear(),
                                                         Enums::LudoButtonAnimation::SelfScale);
    // The face takes no taps itself, so they land on the larger clear button. That one spans 66 to
    // 176, which is 11 past the pill's end at 165.
    Image* face = B::MakeImage(&plus->GetGameObject(), "Face", UiTheme::Button(), {0, 0}, {78, 78}, UiTheme::Green);
    face->raycastTarget = false;
    // The sign is bigger than a caption: its box is the whole face, so it fits at its own size.
    Text* sign = B::MakeLabel(&face->GetGameObject(), "Label", "+", 60, {0, 78 * 0.045f}, {78, 78 * 0.8f}, Color::White());
    sign->raycastTarget = false;
    sign->shadowOffset = {0, -4};
    sign->shadowColor = Color(0, 0, 0, 0.28f);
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

// No plus, so the number gets the wider box, and there is no sound, burst or offer to connect.
UI::PlayerXpUI* WalletDisplayBuilder::MakeXp(GameObject* parent, Vec2 position) {
    GameObject* object = Counter(parent, "XP", position, UiTheme::Star(), false);
    auto* display = object->AddComponent<UI::PlayerXpUI>();
    display->CountText = object->FindChild("Count")->GetComponent<Text>();
    return display;
}

}  // namespace Kestrune
