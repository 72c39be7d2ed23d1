/*
 * Builds the settings popup from top to bottom, moving y down from row to row, and hands the
 * widgets that can change to a SettingsPopup on the popup's root. In a match it stops after the
 * three switches; otherwise it goes on with speed, account buttons, messages, links, the busy
 * overlay and two confirmations. Wire ties a button to a SettingsPopup method, so a tap runs the
 * action there and the builder keeps no state. Signing out and deleting take a longer way: the
 * button opens a dialog, and only its confirm button calls the method.
 */
#include "game/scenes/SettingsPopupBuilder.h"

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/MenuArt.h"
#include "game/menus/SettingButtonUI.h"
#include "game/menus/SettingsPopup.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using UI::MenuArt;
using UI::WidgetBuilder;

namespace {

using Action = void (SettingsPopup::*)();

// Captures a Ref and a member pointer, not the raw popup, so a tap that comes after the popup is
// gone finds null and does nothing.
void Wire(LudoButton* button, SettingsPopup* popup, Action action) {
    Ref<SettingsPopup> ref(popup);
    button->Clicks.AddListener([ref, action] {
        if (SettingsPopup* p = ref.Get()) (p->*action)();
    });
}

// A row: a coloured round icon, a caption and a switch on the right.
UI::SettingButtonUI* SwitchRow(GameObject* body, const std::string& name, SpritePtr icon, SpritePtr iconOff, Color tint,
                               float y, float width, SettingsPopup* popup, Action toggle) {
    // The name is both the node's name and the caption the player reads, so rewording one changes
    // the other.
    GameObject* row = B::MakeNode(body, name, {0, y}, {width, 120});
    B::MakeImage(row, "Plate", UiTheme::Pill(), {0, 0}, {width, 116}, Color::Rgb(0xeef1f8))->raycastTarget = false;
    Image* disc = B::MakeImage(row, "Icon Plate", UiTheme::Circle(), {-width / 2 + 70, 0}, {84, 84}, tint);
    disc->raycastTarget = false;
    Image* picture = B::MakeImage(&disc->GetGameObject(), "Icon", icon, {0, 0}, {54, 54});
    picture->raycastTarget = false;
    // With a width of 780 the caption's box covers x -260 to 140 and the switch 205 to 355.
    Text* label = B::MakeLabel(row, "Label", name, 44, {-width / 2 + 130 + 200, 0}, {400, 80}, UiTheme::Ink, TextAnchor::MiddleLeft);
    label->raycastTarget = false;
    LudoButton* button = WidgetBuilder::MakeLudoButton(row, "Switch", "", {width / 2 - 110, 0}, {150, 82}, Color::White(),
                                                       Enums::LudoButtonAnimation::SelfScale);
    Image* face = button->GetGameObject().GetComponent<Image>();
    // The switch is drawn as on to begin with. The component below gets both switch pictures and
    // both row icons, so that it can show either state.
    face->sprite = MenuArt::SwitchOn();
    auto* sw = button->GetGameObject().AddComponent<UI::SettingButtonUI>();
    sw->SettingOnSprite = MenuArt::SwitchOn();
    sw->SettingOffSprite = MenuArt::SwitchOff();
    sw->ButtonImage = face;
    sw->RowIcon = picture;
    // The icon was passed by copy to the picture above and is moved only here; moving it earlier
    // would leave the picture without its sprite.
    sw->IconOnSprite = std::move(icon);
    sw->IconOffSprite = std::move(iconOff);
    Wire(button, popup, toggle);
    return sw;
}

// "Match speed" with what Fast means, and a button that shows the speed and changes it.
Text* SpeedRow(GameObject* body, float y, float width, SettingsPopup* popup) {
    GameObject* row = B::MakeNode(body, "Match Speed", {0, y}, {width, 120});
    B::MakeImage(row, "Plate", UiTheme::Pill(), {0, 0}, {width, 116}, Color::Rgb(0xeef1f8))->raycastTarget = false;
    Image* disc = B::MakeImage(row, "Icon Plate", UiTheme::Circle(), {-width / 2 + 70, 0}, {84, 84}, UiTheme::Green);
    disc->raycastTarget = false;
    B::MakeImage(&disc->GetGameObject(), "Icon", MenuArt::SpeedIcon(), {0, 0}, {54, 54})->raycastTarget = false;
    B::MakeLabel(row, "Label", "Match speed", 40, {-width / 2 + 330, 18}, {400, 56}, UiTheme::Ink, TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    // This is fixed text, so a change to the longest bot wait must be made here by hand too.
    Text* hint = B::MakeLabel(row, "Hint", "Fast: bots wait 1 s at most", 28, {-width / 2 + 330, -26}, {400, 40},
                              UiTheme::Muted, TextAnchor::MiddleLeft, FontStyle::Regular);
    hint->raycastTarget = false;
    hint->wrap = false;
    LudoButton* button = WidgetBuilder::MakeLudoButton(row, "Speed", "Normal", {width / 2 - 120, 0}, {200, 90}, UiTheme::Green);
    Wire(button, popup, &SettingsPopup::ToggleMatchSpeed);
    // The returned caption is the button's own label, which starts as "Normal" and which the
    // caller stores as MatchSpeedText.
    Text* caption = button->GetGameObject().FindChild("Label")->GetComponent<Text>();
    caption->fontSize = 36;
    return caption;
}

// A wide coloured button with an icon at its left and a caption.
Text* AccountButton(GameObject* body, const std::string& name, const std::string& caption, SpritePtr icon, Color color, float y,
                    float width, SettingsPopup* popup, Action action, LudoButton** made = nullptr) {
    LudoButton* button = WidgetBuilder::MakeLudoButton(body, name, caption, {0, y}, {width, 118}, color);
    // A null icon is allowed and leaves the button with its caption alone.
    if (icon) B::MakeImage(&button->GetGameObject(), "Icon", std::move(icon), {-width / 2 + 70, 4}, {60, 60})->raycastTarget = false;
    Text* label = button->GetGameObject().FindChild("Label")->GetComponent<Text>();
    label->fontSize = 36;
    Wire(button, popup, action);
    // The button itself goes out through made, for callers that need more than the label; Facebook
    // leaves it null.
    if (made) *made = button;
    return label;
}

LudoButton* RoundLink(GameObject* parent, const std::string& name, SpritePtr icon, Color color, float x, SettingsPopup* popup,
                      Action action) {
    LudoButton* b = WidgetBuilder::MakeIconButton(parent, name, std::move(icon), {x, 0}, {124, 124}, color);
    Wire(b, popup, action);
    return b;
}

// Returns the object and not the Text, since the wording is fixed and the holder only has to show
// or hide it.
GameObject* Message(GameObject* parent, const std::string& name, const std::string& text, float y) {
    Text* t = B::MakeLabel(parent, name, text, 32, {0, y}, {760, 56}, UiTheme::Red);
    t->raycastTarget = false;
    return &t->GetGameObject();
}

// A small yes / no dialog above the settings.
Popup* Confirm(const std::string& name, const std::string& title, const std::string& message, const std::string& yes,
               Color yesColor, int sortingOrder, const std::function<void()>& onYes) {
    // The dialog is a popup of its own, not a child of the settings, and nothing in here opens it.
    Popup* popup = WidgetBuilder::MakePopup(name, title, {820, 560}, sortingOrder);
    GameObject* content = popup->Content.Get();
    Text* m = B::MakeLabel(content, "Message", message, 36, {0, 40}, {700, 130}, UiTheme::Muted, TextAnchor::MiddleCenter,
                           FontStyle::Regular);
    m->raycastTarget = false;
    Ref<Popup> ref(popup);
    LudoButton* cancel = WidgetBuilder::MakeLudoButton(content, "Cancel", "Cancel", {-180, -150}, {320, 116}, UiTheme::Blue);
    cancel->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
    LudoButton* ok = WidgetBuilder::MakeLudoButton(content, "Confirm", yes, {180, -150}, {320, 116}, yesColor);
    // The listener keeps its own copy of onYes, so the caller may pass a temporary lambda. The
    // dialog closes first and then the action runs, even if the popup is already gone. onYes must
    // not be empty, as calling an empty std::function throws.
    ok->Clicks.AddListener([ref, onYes] {
        if (Popup* p = ref.Get()) p->Close();
        onYes();
    });
    return popup;
}

}  // namespace

// With inMatch set, the fields for speed, account, messages, overlay and confirmation keep their
// default values, so code in SettingsPopup that can run in a match has to allow for that.
SettingsPopup* SettingsPopupBuilder::Build(bool inMatch, int sortingOrder) {
    const Vec2 panel = inMatch ? Vec2{900, 680} : Vec2{920, 1540};
    Popup* popup = WidgetBuilder::MakePopup("Settings Popup", "Settings", panel, sortingOrder);
    GameObject* root = &popup->GetGameObject();
    GameObject* content = popup->Content.Get();
    auto* settings = root->AddComponent<SettingsPopup>();
    Ref<Popup> popupRef(popup);

    // Placed from the panel's size, so it keeps to the top right corner in both layouts: {380,
    // 690} on the large panel and {370, 260} on the small one.
    LudoButton* close = WidgetBuilder::MakeIconButton(content, "Close", MenuArt::CloseIcon(), {panel.x / 2 - 80, panel.y / 2 - 80},
                                                      {96, 96}, UiTheme::Red);
    close->Clicks.AddListener([popupRef] {
        if (Popup* p = popupRef.Get()) p->Close();
    });

    const float width = panel.x - 140;
    // The first row's centre. In a match the rows stand at 120, -20 and -160 on a panel reaching
    // down to -340; on the large panel they start at 520 and step down by 140.
    float y = panel.y / 2 - (inMatch ? 220 : 250);
    settings->MusicButton = SwitchRow(content, "Music", MenuArt::MusicIcon(), MenuArt::MusicIconOff(), UiTheme::Purple, y, width, settings, &SettingsPopup::ToggleMusic);
    settings->SoundButton =
        SwitchRow(content, "Sounds", MenuArt::SoundIcon(), MenuArt::SoundIconOff(), UiTheme::Blue, y - 140, width, settings, &SettingsPopup::ToggleSounds);
    settings->VibrationsButton = SwitchRow(content, "Vibration", MenuArt::VibrationIcon(), MenuArt::VibrationIconOff(), UiTheme::Orange, y - 280, width, settings,
                                           &SettingsPopup::ToggleVibrations);
    if (inMatch) return settings;

    settings->MatchSpeedText = SpeedRow(content, y - 420, width, settings);
    // From 520 this gives -40 for the caption, and the steps below lead to -130, -270, -410, -530
    // and -640. The links end at -705 and the panel at -770, so a further row needs a taller
    // panel.
    y -= 560;
    Text* account = B::MakeLabel(content, "Account Caption", "ACCOUNT", 32, {0, y}, {width, 50}, UiTheme::Muted);
    account->raycastTarget = false;
    y -= 90;
    settings->FBLoginButtonText = AccountButton(content, "Facebook", "Connect", MenuArt::FacebookIcon(), Color::Rgb(0x1877f2), y, width,
                                                settings, &SettingsPopup::ToggleFacebook);
    y -= 140;
    // Google and Apple are made at the same y, one over the other, so only one can be of use at a
    // time. SettingsPopup gets both buttons as well as their labels for that reason.
    LudoButton* google = nullptr;
    settings->SignInWithGoogleText = AccountButton(content, "Google Play Games", "Sign in with GooglePlay", MenuArt::GoogleIcon(),
                                                   UiTheme::Green, y, width, settings, &SettingsPopup::ToggleGoogle, &google);
    settings->SignInWithGoogleButton = google->GetButton();
    LudoButton* apple = nullptr;
    settings->SignInWithAppleText = AccountButton(content, "Apple", "Sign in with Apple", MenuArt::AppleIcon(), UiTheme::Night, y, width,
                                                  settings, &SettingsPopup::ToggleApple, &apple);
    settings->SignInWithAppleButton = apple->GetButton();
    y -= 140;
    Ref<SettingsPopup> ref(settings);
    // Two halves with a gap of 30: at width 780 each is 375 wide, and they cover -390 to -15 and
    // 15 to 390.
    const float half = (width - 30) / 2;
    LudoButton* signOut = WidgetBuilder::MakeLudoButton(content, "Sign Out", "Sign out", {-half / 2 - 15, y}, {half, 110}, UiTheme::Orange);
    LudoButton* remove =
        WidgetBuilder::MakeLudoButton(content, "Delete Account", "Delete account", {half / 2 + 15, y}, {half, 110}, UiTheme::Red);
    for (LudoButton* b : {signOut, remove}) b->GetGameObject().FindChild("Label")->GetComponent<Text>()->fontSize = 38;

    y -= 120;
    // Both messages share one line of the panel and would overlap if shown together.
    settings->NetworkError = Message(content, "Network Error", "No internet connection. Please try again.", y);
    settings->LoginError = Message(content, "Login Error", "Signing in did not work. Please try again.", y);

    y -= 110;
    GameObject* links = B::MakeNode(content, "Links", {0, y}, {width, 130});
    RoundLink(links, "Facebook Page", MenuArt::FacebookIcon(), Color::Rgb(0x1877f2), -270, settings, &SettingsPopup::OpenFacebookUrl);
    RoundLink(links, "Instagram", MenuArt::InstagramIcon(), Color::Rgb(0xd6307a), -90, settings, &SettingsPopup::OpenInstagramUrl);
    RoundLink(links, "YouTube", MenuArt::YoutubeIcon(), Color::Rgb(0xff2b2b), 90, settings, &SettingsPopup::OpenYoutubeUrl);
    RoundLink(links, "Privacy Policy", MenuArt::PrivacyIcon(), UiTheme::Muted, 270, settings, &SettingsPopup::OpenPrivacyUrl);

    // Above the popup while an account change runs; it takes every tap, so nothing else starts.
    GameObject* busy = B::MakeNode(root, "Full Screen Loading", {0, 0}, {1080, 1920});
    auto* busyCanvas = busy->AddComponent<Canvas>();
    busyCanvas->overrideSorting = true;
    // Has to stay above the confirmations at sortingOrder + 10. With the default of 60 the
    // settings are at 60, the dialogs at 70 and this overlay at 80.
    busyCanvas->sortingOrder = sortingOrder + 20;
    B::AddImage(busy, nullptr, Color(0.03f, 0.04f, 0.12f, 0.8f), true);
    Image* spinner = B::MakeImage(busy, "Spinner", UI::WidgetArt::SpinnerArc(), {0, 60}, {150, 150}, UiTheme::Yellow);
    spinner->raycastTarget = false;
    spinner->GetGameObject().AddComponent<UI::LoadingSpinnerUI>();
    B::MakeLabel(busy, "Label", "Please wait...", 44, {0, -80}, {600, 70})->raycastTarget = false;
    settings->FullScreenLoading = busy;

    // Stored in the settings as ConfirmPopup, while the delete dialog below is held only by its
    // button's listener. Both actions go through a Ref, as the dialogs are separate popups and
    // could outlast the settings.
    settings->ConfirmPopup = Confirm("Confirm Sign Out", "Sign out?", "Your progress stays saved with your account.", "Sign out",
                                     UiTheme::Orange, sortingOrder + 10, [ref] {
                                         if (SettingsPopup* s = ref.Get()) s->ConfirmLogout();
                                     });
    Ref<Popup> confirmRef(settings->ConfirmPopup);
    signOut->Clicks.AddListener([confirmRef] {
        if (Popup* p = confirmRef.Get()) p->Open();
    });
    // Deleting an account cannot be undone: it asks first.
    Popup* confirmDelete = Confirm("Confirm Delete", "Delete account?", "Your coins, gems, designs and statistics will be gone for good.",
                                   "Delete", UiTheme::Red, sortingOrder + 10, [ref] {
                                       if (SettingsPopup* s = ref.Get()) s->DeleteAccount();
                                   });
    Ref<Popup> deleteRef(confirmDelete);
    remove->Clicks.AddListener([deleteRef] {
        if (Popup* p = deleteRef.Get()) p->Open();
    });
    return settings;
}

}  // namespace Kestrune
