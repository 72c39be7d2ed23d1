/*
 * Builds the sign-in screen with the parts for all its states at once, and leaves it to
 * LoginController to show the ones that fit. The controller is created early, because the buttons
 * are wired to its methods as they are made, and it gets its references at the end, when the
 * objects exist. A separate network alert takes the sign-in buttons and a card in their place,
 * with a retry of its own. The messages, the loading state and the extra buttons start hidden.
 */
#include "game/scenes/LoginSceneBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/LoginController.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/navigation/SceneLoader.h"
#include "game/menus/MenuArt.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "engine/ui/CanvasGroup.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/NetworkAlertUI.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/BrandHeader.h"
#include "game/scenes/CloudConflictPopupBuilder.h"

namespace Kestrune {

using namespace Engine;
using Auth::LoginController;
using B = UiBuilder;
using UI::MenuArt;
using UI::WidgetBuilder;

namespace {

constexpr Vec2 ButtonSize{800, 140};

// One helper serves all the buttons that call the controller, since the method to run comes in as
// a member pointer. The listener holds a Ref and asks it at each click, so a click after the
// controller is gone does nothing.
void Wire(LudoButton* button, LoginController* login, void (LoginController::*action)()) {
    Ref<LoginController> ref(login);
    button->Clicks.AddListener([ref, action] {
        if (LoginController* l = ref.Get()) (l->*action)();
    });
}

// A wide sign-in button: the provider's mark on a white disc at its left, its caption.
GameObject* ProviderButton(GameObject* parent, const std::string& name, const std::string& caption, SpritePtr icon,
                           Color color, float y, LoginController* login, void (LoginController::*action)()) {
    LudoButton* button = WidgetBuilder::MakeLudoButton(parent, name, caption, {0, y}, ButtonSize, color);
    GameObject* b = &button->GetGameObject();
    // The caption is found by its child name and moved 50 to the right, to make room for the disc.
    // If there is no such child, the button is still built and wired.
    if (GameObject* label = b->FindChild("Label")) {
        label->GetTransform().SetLocalPosition({50, 0, 0});
    }
    // With a button 800 wide the disc's centre is at -400 + 80 = -320. At 92 across it spans -366
    // to -274, which leaves 34 to the button's left edge.
    Image* disc = B::MakeImage(b, "Icon Plate", UiTheme::Circle(), {-ButtonSize.x / 2 + 80, 4}, {92, 92},
                               Color(1, 1, 1, 0.22f));
    // The disc and its icon lie over the button, so they take no raycasts and a tap on them still
    // reaches the button.
    disc->raycastTarget = false;
    B::MakeImage(&disc->GetGameObject(), "Icon", std::move(icon), {0, 0}, {60, 60})->raycastTarget = false;
    Wire(button, login, action);
    return b;
}

// A message card: an accent dot, a headline and a line of advice.
GameObject* Message(GameObject* parent, const std::string& name, const std::string& headline, const std::string& advice,
                    Color accent, float y) {
    Image* card = B::MakeImage(parent, name, UiTheme::Panel(), {0, y}, {860, 190}, Color::White());
    card->raycastTarget = false;
    GameObject* c = &card->GetGameObject();
    // The dot spans -393 to -307, and the text boxes, 660 wide and centred at 60, begin at -270.
    // Headline and advice share that left edge.
    Image* dot = B::MakeImage(c, "Badge", UiTheme::Circle(), {-350, 0}, {86, 86}, accent);
    dot->raycastTarget = false;
    B::MakeLabel(&dot->GetGameObject(), "Mark", "!", 58, {0, 2}, {80, 80}, Color::White())->raycastTarget = false;
    B::MakeLabel(c, "Headline", headline, 44, {60, 34}, {660, 60}, UiTheme::Ink, TextAnchor::MiddleLeft)->raycastTarget =
        false;
    B::MakeLabel(c, "Advice", advice, 34, {60, -30}, {660, 56}, UiTheme::Muted, TextAnchor::MiddleLeft,
                 FontStyle::Regular)
        ->raycastTarget = false;
    return c;
}

// Where the sign-in buttons are: the buttons with network; without, a card that says sign-in
// needs the network, with its retry (the game starts over from the splash once it is back).
GameObject* SignInNetworkAlert(GameObject* content, GameObject* buttons) {
    // The alert's logic lives on a small node of its own. It is handed both the buttons and the
    // card to switch between, so it must not sit on either of them, where it would be switched off
    // too.
    GameObject* guard = B::MakeNode(content, "Sign-in Guard", {0, 0}, {10, 10});
    GameObject* alert = B::MakeNode(content, "Sign-in Network Alert", {0, -400}, {860, 360});
    B::AddImage(alert, UiTheme::Panel(), Color::White(), false);
    B::MakeLabel(alert, "Headline", "No internet connection", 44, {0, 120}, {780, 60}, UiTheme::Ink)->raycastTarget = false;
    B::MakeLabel(alert, "Advice", "Signing in needs the network. You can also play offline.", 34, {0, 55}, {780, 56},
                 UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
    // This line is a separate object, so it can be shown apart from the rest of the card. It
    // starts hidden, as does the card itself.
    Text* error = B::MakeLabel(alert, "Still Offline", "Still no connection. Check your Wi-Fi or mobile data.", 30,
                               {0, 5}, {780, 44}, UiTheme::Red, TextAnchor::MiddleCenter, FontStyle::Regular);
    error->raycastTarget = false;
    LudoButton* retry = WidgetBuilder::MakeLudoButton(alert, "Retry Sign-in", UI::NetworkAlertUI::TryAgainCaption,
                                                      {0, -95}, {440, 120}, UiTheme::Orange);
    retry->GetGameObject().AddComponent<CanvasGroup>();
    auto* guardUi = guard->AddComponent<UI::NetworkAlertUI>();
    guardUi->ContentObject = buttons;
    guardUi->AlertObject = alert;
    guardUi->NetworkError = &error->GetGameObject();
    guardUi->ButtonRef = retry->GetButton();
    // This needs the retry button to have a child named "Label" with a Text on it; the lookup
    // isn't checked.
    guardUi->ButtonText = retry->GetGameObject().FindChild("Label")->GetComponent<Text>();
    Ref<UI::NetworkAlertUI> ref(guardUi);
    // The retry goes to the alert's own TryAgain, not to the method of that name on the login
    // controller, which has its own button in Build.
    retry->Clicks.AddListener([ref] {
        if (UI::NetworkAlertUI* a = ref.Get()) a->TryAgain();
    });
    error->GetGameObject().SetActive(false);
    alert->SetActive(false);
    return alert;
}

}  // namespace

void LoginSceneBuilder::Register(Runtime& engine) {
    engine.RegisterScene(SceneLoader::NameOf(SceneLoader::Scene::Login), [] { Build(); });
}

void LoginSceneBuilder::Build() {
    GameObject* canvas = B::MakeCanvas("Login Canvas");
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    BrandHeader::Make(canvas, 640, 140, Color(1, 1, 1, 0.14f));
    BrandHeader::MakeDie(canvas, {0, 250}, 210, 0.3f);

    // The pointer is needed by the wiring below. Its fields stay unset until the end of Build.
    auto* login = GameObject::Create("Login")->AddComponent<LoginController>();

    GameObject* content = B::MakeNode(canvas, "Content", {0, 0}, {1080, 1920});
    B::MakeLabel(content, "Welcome", "Sign in to keep your coins, gems and designs on every device.", 40, {0, 0},
                 {860, 110}, Color(1, 1, 1, 0.88f), TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;

    // The buttons' heights count from this node, not from the screen's centre: a button at 180
    // here stands at -420 + 180 = -240 in the content.
    GameObject* buttons = B::MakeNode(content, "Buttons", {0, -420}, {900, 560});
    ProviderButton(buttons, "Facebook Button", "Facebook", MenuArt::FacebookIcon(), Color::Rgb(0x1877f2),
                   180, login, &LoginController::LoginWithFacebook);
    GameObject* google = ProviderButton(buttons, "Google Button", "Google Play Games", MenuArt::GoogleIcon(),
                                        UiTheme::Green, 10, login, &LoginController::LoginWithGoogle);
    // Apple stands in the same place as Google, both at height 10, so only one of them can be
    // shown at a time. Apple is switched off at the end of Build, and the controller gets both.
    GameObject* apple = ProviderButton(buttons, "Apple Button", "Sign in with Apple", MenuArt::AppleIcon(),
                                       Color::Rgb(0x111111), 10, login, &LoginController::LoginWithApple);
    LudoButton* guest = WidgetBuilder::MakeLudoButton(buttons, "Guest Button", "Play as Guest", {0, -170}, {800, 120},
                                                      Color(1, 1, 1, 0.16f));
    Wire(guest, login, &LoginController::LoginWithGuest);

    // The three messages are made at the same spot and would cover each other, so at most one
    // should be visible.
    GameObject* networkError = Message(content, "Network Error Message", "No internet connection",
                                       "Check your network and try again.", UiTheme::Orange, 0);
    GameObject* loginFailed = Message(content, "Login Failed Message", "Sign-in failed",
                                      "Please try again, or play as a guest.", UiTheme::Red, 0);
    GameObject* cancelled = Message(content, "Sign-in Cancelled Message", "Sign-in cancelled",
                                    "Nothing changed. Sign in when you like.", UiTheme::Blue, 0);

    // This button spans -550 to -410 and so overlaps the Google and guest buttons. It belongs to a
    // state in which those are hidden.
    LudoButton* tryAgain = WidgetBuilder::MakeLudoButton(content, "Try Again Button", "TRY AGAIN", {0, -480}, {600, 140},
                                                         UiTheme::Orange);
    Wire(tryAgain, login, &LoginController::TryAgain);
    // The top edge is at -665, just below the guest button, which ends at -650, so this one can be
    // shown together with the sign-in buttons.
    LudoButton* offline = WidgetBuilder::MakeLudoButton(content, "Play Offline Button", "Play Offline", {0, -720},
                                                        {600, 110}, Color(1, 1, 1, 0.16f));
    Wire(offline, login, &LoginController::PlayOffline);

    // The loading state hangs on the canvas and not on the content, so it can stay visible while
    // the content is hidden.
    GameObject* loading = B::MakeNode(canvas, "Loading", {0, -380}, {600, 300});
    Image* spinner = B::MakeImage(loading, "Spinner", UI::WidgetArt::SpinnerArc(), {0, 40}, {150, 150}, UiTheme::Yellow);
    spinner->raycastTarget = false;
    spinner->GetGameObject().AddComponent<UI::LoadingSpinnerUI>();
    B::MakeLabel(loading, "Label", "Signing in...", 44, {0, -100}, {600, 70})->raycastTarget = false;
    LudoButton* cancel = WidgetBuilder::MakeLudoButton(loading, "Cancel Sign-in", "CANCEL", {0, -250}, {360, 120},
                                                       Color(1, 1, 1, 0.16f));
    Wire(cancel, login, &LoginController::CancelSignIn);

    // From here on the controller can reach the objects it switches. A new message or button that
    // it has to show or hide needs a reference here and, if it isn't there from the start, a
    // SetActive(false) below.
    login->NetworkErrorMessage = networkError;
    login->LoginFailedMessage = loginFailed;
    login->CancelledMessage = cancelled;
    login->Content = content;
    login->Loading = loading;
    login->Buttons = buttons;
    login->TryAgainButton = &tryAgain->GetGameObject();
    login->PlayOfflineButton = &offline->GetGameObject();
    login->AppleButton = apple;
    login->GoogleButton = google;
    login->ConflictHandler = CloudConflictPopupBuilder::Make();
    // The call returns the card, already hidden. The guard that switches it stays in the content
    // and is not handed to the controller.
    login->NetworkAlert = SignInNetworkAlert(content, buttons);
    // The buttons wait for the first frame to show what fits the sign-in and the network.
    loading->SetActive(false);
    tryAgain->GetGameObject().SetActive(false);
    offline->GetGameObject().SetActive(false);
    networkError->SetActive(false);
    loginFailed->SetActive(false);
    cancelled->SetActive(false);
    apple->SetActive(false);
}

}  // namespace Kestrune
