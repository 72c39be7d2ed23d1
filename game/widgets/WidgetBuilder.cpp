/*
 * Assembles ready-wired widgets out of UiBuilder's images, labels and canvases, then adds the
 * component that runs them and fills in its references. The methods that add such a component open
 * a Construction first, so its fields are set before it wakes. Popups, toasts and the network
 * overlay are handed back hidden, by inactive children, a zero alpha or a disabled canvas.
 * Pictures laid over a button have raycastTarget turned off, which leaves the tap to the button
 * beneath.
 */
#include "game/widgets/WidgetBuilder.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/GameSounds.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/NetworkChecker.h"
#include "game/widgets/Popup.h"
#include "game/widgets/Toast.h"
#include "game/widgets/WidgetArt.h"

namespace Kestrune::UI {

using namespace Engine;
using B = UiBuilder;

namespace {
// Components wait for their Awake until the whole widget is wired, as in a scene builder.
struct Construction {
    // Begin and end are tied to a scope, so every return path closes what it opened. Scopes nest:
    // MakeNetworkChecker calls MakeLudoButton while its own is still open.
    Construction() { Kestrune::Engine::Runtime::Current().BeginConstruction(); }
    ~Construction() { Kestrune::Engine::Runtime::Current().EndConstruction(); }
    // A copy would call EndConstruction a second time for a single BeginConstruction.
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;
};
}  // namespace

LudoButton* WidgetBuilder::MakeLudoButton(GameObject* parent, const std::string& name, const std::string& label,
                                          Vec2 position, Vec2 size, Color color, Enums::LudoButtonAnimation animation) {
    Construction scope;
    Button* b = B::MakeButton(parent, name, label, position, size, color);
    auto* l = b->GetGameObject().AddComponent<LudoButton>();
    l->ButtonAnimation = animation;
    return l;
}

LudoButton* WidgetBuilder::MakeIconButton(GameObject* parent, const std::string& name, SpritePtr icon, Vec2 position,
                                          Vec2 size, Color color, Enums::LudoButtonAnimation animation) {
    Construction scope;
    Button* b = B::MakeButton(parent, name, "", position, size, color);
    // The icon takes 56% of the button and sits slightly above its centre: on a 200 by 200 button
    // it is 112 wide and 9 units up, and IconMoveOffset below comes to 24 units leftward.
    Image* i = B::MakeImage(&b->GetGameObject(), "Icon", std::move(icon), {0, size.y * 0.045f}, size * 0.56f);
    i->raycastTarget = false;
    auto* l = b->GetGameObject().AddComponent<LudoButton>();
    l->ButtonAnimation = animation;
    l->Icon = &i->GetGameObject();
    l->IconMoveOffset = {-size.x * 0.12f, 0, 0};
    return l;
}

Text* WidgetBuilder::MakeButtonFace(GameObject* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                                   SpritePtr icon) {
    Image* pill = B::MakeImage(parent, name, UiTheme::Button(), position, size, color);
    pill->raycastTarget = false;
    GameObject* face = &pill->GetGameObject();
    Vec2 at{0, 3}, box{size.x - 24, size.y - 10};
    if (icon) {
        // For a 300 by 100 face the icon is 62 wide and centred at -150 + 31 + 22 = -97, which
        // leaves 22 units to its left. The label's box moves right by half an icon, to 31, and
        // narrows to 198, so the text is centred in the space beside the picture.
        const float side = size.y * 0.62f;
        B::MakeImage(face, "Icon", std::move(icon), {-size.x / 2 + side * 0.5f + 22, 3}, {side, side})->raycastTarget = false;
        at = {side * 0.5f, 3};
        box = {size.x - side - 40, size.y - 10};
    }
    Text* label = B::MakeLabel(face, "Label", "", size.y * 0.45f, at, box, Color::White());
    label->raycastTarget = false;
    label->wrap = false;
    return label;
}

Popup* WidgetBuilder::MakePopup(const std::string& name, const std::string& title, Vec2 panelSize, int sortingOrder,
                                GameObject* parent) {
    Construction scope;
    GameObject* root = nullptr;
    if (parent) {
        root = GameObject::CreateUI(name, parent);
        root->GetRectTransform()->Stretch();
    } else {
        root = B::MakeCanvas(name, sortingOrder);
    }
    Image* dim = B::MakeFill(root, "Backdrop", nullptr, Color(0.03f, 0.04f, 0.12f, 0.72f));
    auto* group = dim->GetGameObject().AddComponent<CanvasGroup>();
    // The backdrop and the panel start inactive, while the root that carries the Popup and its
    // sound stays active.
    dim->GetGameObject().SetActive(false);

    Image* panel = B::MakeImage(root, "Content", UiTheme::Panel(), {0, 0}, panelSize);
    GameObject* content = &panel->GetGameObject();
    // The offsets keep title and body apart at any panel height. With a height of 1000 the title
    // covers 345 to 435 and the body -420 to 320, a gap of 25, with 80 units left under the body.
    Text* t = B::MakeLabel(content, "Title", title, 58, {0, panelSize.y / 2 - 110}, {panelSize.x - 140, 90}, UiTheme::Ink);
    t->wrap = false;
    B::MakeNode(content, "Body", {0, -50}, {panelSize.x - 120, panelSize.y - 260});
    content->SetActive(false);

    auto* sound = root->AddComponent<AudioSource>();
    sound->clip = Audio::GameSounds::Pop();
    // Otherwise the pop would sound as soon as the widget wakes, with the popup still closed.
    sound->playOnAwake = false;

    auto* popup = root->AddComponent<Popup>();
    popup->Content = content;
    popup->Backdrop = group;
    // Only a popup made without a parent owns its canvas. One inside a parent shares the parent's,
    // which must stay on for the rest of that screen.
    if (!parent) {
        popup->DisableCanvasOnClose = true;
        root->GetComponent<Canvas>()->SetEnabled(false);
    }
    return popup;
}

Toast* WidgetBuilder::MakeToast(const std::string& name, float y, float width, int sortingOrder) {
    Construction scope;
    GameObject* root = B::MakeCanvas(name, sortingOrder);
    Image* pill = B::MakeImage(root, "Toast", UiTheme::Pill(), {0, y}, {width, 110}, Color(0.09f, 0.1f, 0.2f, 0.92f));
    pill->raycastTarget = false;
    auto* group = pill->GetGameObject().AddComponent<CanvasGroup>();
    // The pill stays active and is hidden by its alpha alone, so a fade can start from here
    // without activating anything.
    group->alpha = 0;
    group->blocksRaycasts = false;
    Text* label = B::MakeLabel(&pill->GetGameObject(), "Label", "", 36, {0, 0}, {width - 60, 96}, Color::White(),
                               TextAnchor::MiddleCenter, FontStyle::Bold);
    label->raycastTarget = false;
    auto* toast = root->AddComponent<Toast>();
    toast->Group = group;
    toast->Label = label;
    return toast;
}

std::vector<std::string> WidgetBuilder::DefaultWifiSteps() {
    // ● ◉ ◎ ○ : a dot that sends out a ring, then the ring widens and fades.
    return {"25CF", "25C9", "25CE", "25CB"};
}

std::vector<Color> WidgetBuilder::BackgroundPalette() {
    return {Color::Rgb(0x6a4ce0), Color::Rgb(0x2f7cf0), Color::Rgb(0x14a89c), Color::Rgb(0xe0506a),
            Color::Rgb(0xf08a2a), Color::Rgb(0x3aa657)};
}

NetworkChecker* WidgetBuilder::MakeNetworkChecker(int sortingOrder, bool withClose) {
    Construction scope;
    GameObject* root = B::MakeCanvas("Network Checker", sortingOrder);
    // Covers (and takes the taps of) the whole screen while offline.
    B::MakeFill(root, "Shade", nullptr, Color(0.03f, 0.04f, 0.12f, 0.86f));
    Image* card = B::MakeImage(root, "Card", UiTheme::Panel(), {0, 0}, {900, 820});
    GameObject* c = &card->GetGameObject();
    // A tap on the card passes through to the shade behind it, which still keeps it from the
    // screen below.
    card->raycastTarget = false;
    Image* badge = B::MakeImage(c, "Badge", WidgetArt::Badge(), {0, 210}, {250, 250}, UiTheme::Orange);
    badge->raycastTarget = false;
    Text* icon = B::MakeLabel(&badge->GetGameObject(), "Icon", "", 170, {0, 6}, {220, 220}, Color::White(),
                              TextAnchor::MiddleCenter, FontStyle::Regular);
    icon->wrap = false;
    icon->shadowOffset = {0, -5};
    icon->shadowColor = Color(0, 0, 0, 0.25f);
    B::MakeLabel(c, "Title", "No internet connection", 56, {0, 25}, {780, 80}, UiTheme::Ink);
    Text* msg = B::MakeLabel(c, "Message", "Check your Wi-Fi or mobile data. You can play again as soon as you are back online.",
                             36, {0, -85}, {720, 130}, UiTheme::Muted, TextAnchor::UpperCenter, FontStyle::Regular);
    msg->lineSpacing = 1.1f;
    // Beside a Close button, Try Again is narrower and moves right: it spans 5 to 365 and Close
    // -335 to -35, a gap of 40. Alone it is 460 wide and centred.
    LudoButton* retry = withClose ? MakeLudoButton(c, "Try Again", "TRY AGAIN", {185, -255}, {360, 140}, UiTheme::Green)
                                  : MakeLudoButton(c, "Try Again", "TRY AGAIN", {0, -255}, {460, 140}, UiTheme::Green);

    auto* checker = root->AddComponent<NetworkChecker>();
    if (withClose) {
        // The listener keeps a Ref, not the bare pointer, and tests it on each click, so a click
        // that finds it empty does nothing.
        Ref<NetworkChecker> closeRef(checker);
        MakeLudoButton(c, "Close", "CLOSE", {-185, -255}, {300, 140}, UiTheme::Muted)->Clicks.AddListener([closeRef] {
            if (closeRef) closeRef->Close();
        });
    }
    checker->IconText = icon;
    checker->WifiSteps = DefaultWifiSteps();
    Ref<NetworkChecker> ref(checker);
    retry->Clicks.AddListener([ref] {
        if (ref) ref->TryAgain();
    });
    // Only the canvas is switched off. The object stays active, and the checker on it with it.
    root->GetComponent<Canvas>()->SetEnabled(false);
    return checker;
}

}  // namespace Kestrune::UI
