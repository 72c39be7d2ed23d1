/*
 * Builds the start screen as a tree of objects and connects its buttons to one StartController.
 * Build makes the canvas and the controller first, since the later steps either store objects in
 * the controller or wire clicks to it. The helper functions place nodes at fixed positions and
 * write them into the fields of the controller, the menu and the tab controls; after that the
 * screen is driven by click listeners. These hold Ref handles and test them before use, so a click
 * whose target is gone does nothing. Creation order matters twice: later children of the canvas
 * lie over earlier ones, and the tabs must follow the header's tab constants.
 */
#include "game/scenes/StartScene.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/audio/GameSounds.h"
#include "game/scenes/shop/ShopTab.h"
#include "game/match_ui/GameStartHandler.h"
#include "game/menus/MenuArt.h"
#include "game/menus/MenuUI.h"
#include "game/menus/SettingsPopup.h"
#include "game/menus/StartController.h"
#include "game/menus/tabs/TabContentsUI.h"
#include "game/menus/tabs/TabControls.h"
#include "game/menus/tabs/TabUI.h"
#include "game/widgets/DieView.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/NetworkChecker.h"
#include "game/widgets/Popup.h"
#include "game/widgets/SwipeDetector.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/MatchSetupPopupBuilder.h"
#include "game/scenes/ProfileTabBuilder.h"
#include "game/scenes/SceneAudioBuilder.h"
#include "game/scenes/SettingsPopupBuilder.h"
#include "game/scenes/SyncBadgeBuilder.h"
#include "game/scenes/WalletDisplayBuilder.h"
#include "game/services/ads/AdsManager.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using Controllers::StartController;
using UI::MenuArt;
using UI::WidgetBuilder;

namespace {

// Size of the tab area, used for the container and for the panels in it, so a panel covers its
// parent exactly. Positions inside a panel count from its centre: the lowest home button, centred
// at -620 and 180 high, ends at -710, within the edge at -740.
constexpr Vec2 ContentSize{1080, 1480};
constexpr Color TabActive = UiTheme::Yellow;
constexpr Color TabInactive = Color(1, 1, 1, 0.1f);

using ControllerAction = void (StartController::*)();

// Runs a controller method when the button is clicked. The listener keeps a Ref instead of the raw
// pointer because the button may outlive the controller. The button itself must not be null.
void Wire(LudoButton* button, StartController* controller, ControllerAction action) {
    Ref<StartController> ref(controller);
    button->Clicks.AddListener([ref, action] {
        if (StartController* c = ref.Get()) (c->*action)();
    });
}

// Fills the home panel. The die, the resume card and the rejoin card share the centre {0, 150};
// the cards come later, so an active card covers the die. Both cards are handed to the controller
// inactive.
void BuildHome(GameObject* content, StartController* controller) {
    Text* logo = B::MakeLabel(content, "Logo", "KESTRUNE", 136, {0, 560}, {1000, 170}, Color::White());
    logo->wrap = false;
    logo->outlineWidth = 8;
    logo->outlineColor = Color(0.08f, 0.06f, 0.2f, 0.55f);
    logo->shadowOffset = {0, -12};
    logo->shadowColor = Color(0, 0, 0, 0.3f);
    Image* chip = B::MakeImage(content, "Tagline", UiTheme::Pill(), {0, 430}, {330, 76}, Color(1, 1, 1, 0.14f));
    // Decorations are taken out of hit testing so that they don't catch taps or drags meant for
    // what lies around or under them.
    chip->raycastTarget = false;
    B::MakeLabel(&chip->GetGameObject(), "Label", "LUDO", 40, {0, 0}, {300, 60}, Color(1, 1, 1, 0.92f))->raycastTarget = false;

    B::MakeImage(content, "Glow", UiTheme::Glow(), {0, 150}, {560, 560}, Color(1, 1, 1, 0.3f))->raycastTarget = false;
    GameObject* die = B::MakeNode(content, "Dice", {0, 150}, {210, 210});
    die->AddComponent<UI::DieView>()->raycastTarget = false;
    die->GetTransform().SetLocalRotation(Quat::Euler({-20, 30, 0}));

    // A match stopped before its end: go on with it or give it up.
    // A card over the die, so the play buttons keep their place.
    GameObject* resume = B::MakeNode(content, "Resume row", {0, 150}, {860, 330});
    B::AddImage(resume, UiTheme::Panel(), Color::White(), false);
    B::MakeLabel(resume, "Caption", "Your match is waiting", 48, {0, 85}, {800, 70}, UiTheme::Ink)->raycastTarget = false;
    B::MakeLabel(resume, "Hint", "Go on where you stopped, or give it up", 32, {0, 30}, {800, 50}, UiTheme::Muted,
                 TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
    // The two buttons leave equal margins: RESUME spans -385 to 15 and ABANDON 45 to 385, so there
    // are 30 units between them and 45 to either edge of the 860 wide card.
    Wire(WidgetBuilder::MakeLudoButton(resume, "Resume match", "RESUME", {-185, -75}, {400, 120}, UiTheme::Green),
         controller, &StartController::ResumeMatch);
    // This tap leads to the question, not to the loss: the match is given up by AbandonMatch,
    // which is wired to the "Give up" button of AbandonPopup.
    Wire(WidgetBuilder::MakeLudoButton(resume, "Abandon", "ABANDON", {215, -75}, {340, 120}, UiTheme::Red), controller,
         &StartController::AskToAbandon);
    resume->SetActive(false);
    controller->ResumeRow = resume;
    // Same place and size as the resume card. If both were active, this one would cover the other,
    // as it is the later sibling.
    GameObject* rejoin = B::MakeNode(content, "Rejoin row", {0, 150}, {860, 330});
    B::AddImage(rejoin, UiTheme::Panel(), Color::White(), false);
    B::MakeLabel(rejoin, "Caption", "Your online match is on", 48, {0, 85}, {800, 70}, UiTheme::Ink)->raycastTarget = false;
    B::MakeLabel(rejoin, "Hint", "The others play on: go back to your seat", 32, {0, 30}, {800, 50}, UiTheme::Muted,
                 TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
    Wire(WidgetBuilder::MakeLudoButton(rejoin, "Rejoin match", "REJOIN", {0, -75}, {480, 120}, UiTheme::Green), controller,
         &StartController::RejoinOnline);
    rejoin->SetActive(false);
    controller->RejoinRow = rejoin;
    // The three play buttons are 180 high and stand 210 apart, which leaves 30 between them. The
    // first one's top edge is at -110, below the cards, which end at -15.
    Wire(WidgetBuilder::MakeLudoButton(content, "Play vs bots", "PLAY VS BOTS", {0, -200}, {760, 180}, UiTheme::Green), controller,
         &StartController::PlayOffline);
    Wire(WidgetBuilder::MakeLudoButton(content, "Pass and play", "PASS AND PLAY", {0, -410}, {760, 180}, UiTheme::Blue), controller,
         &StartController::PlayLocal);
    Wire(WidgetBuilder::MakeLudoButton(content, "Play online", "PLAY ONLINE", {0, -620}, {760, 180}, UiTheme::Purple), controller,
         &StartController::PlayOnline);
}

// One row of the tab table in Build. The name becomes the prefix of the object names ("Shop
// Content", "Shop Tab"), the caption is what the player reads, and logClick is the controller
// method called on a tap. Index and position are not stored here; they follow from the row's place
// in the table.
struct TabEntry {
    const char* name;
    const char* caption;
    SpritePtr icon;
    ControllerAction logClick;
};

// Makes a tab's panel and its bar button and ties them together in a TabUI. The tab is the return
// value and the panel goes out through contentOut, which must not be null; the caller fills the
// panel later.
Tabs::TabUI* BuildTab(GameObject* contents, GameObject* bar, const TabEntry& entry, int index, float x, StartController* controller,
                      GameObject** contentOut) {
    GameObject* content = B::MakeNode(contents, std::string(entry.name) + " Content", {0, 0}, ContentSize);
    GameObject* buttonObj = B::MakeNode(bar, std::string(entry.name) + " Tab", {x, 0}, {330, 170});
    Button* button = B::AddButton(buttonObj, UiTheme::Pill(), TabInactive);
    // The button's own state tint is off, so it does not compete with the active and inactive
    // colours given to the TabUI below.
    button->transition = Selectable::Transition::None;
    B::MakeImage(buttonObj, "Icon", entry.icon, {0, 22}, {76, 76})->raycastTarget = false;
    Text* label = B::MakeLabel(buttonObj, "Label", entry.caption, 32, {0, -50}, {300, 44}, Color::White());
    label->raycastTarget = false;
    Ref<StartController> ref(controller);
    ControllerAction log = entry.logClick;
    // This listener just calls the entry's log method. Switching tabs is not done here; the TabUI
    // receives the button and the panel for that.
    button->onClick.AddListener([ref, log] {
        if (StartController* c = ref.Get()) (c->*log)();
    });
    auto* tab = buttonObj->AddComponent<Tabs::TabUI>();
    // Must equal the tab's position in the controls' list, since DefaultIndex and the header's
    // constants are list positions.
    tab->Index = index;
    tab->TabButton = button;
    tab->TabContent = content;
    tab->ButtonActiveColor = TabActive;
    tab->ButtonInactiveColor = TabInactive;
    *contentOut = content;
    return tab;
}

// A popup with one text and an OK button that closes it. The listener holds a Ref to the popup it
// sits in, as the others here do.
Popup* MessagePopup(const std::string& name, const std::string& title, const std::string& message, int sortingOrder) {
    Popup* popup = WidgetBuilder::MakePopup(name, title, {840, 620}, sortingOrder);
    GameObject* content = popup->Content.Get();
    B::MakeLabel(content, "Message", message, 38, {0, 30}, {720, 200}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
    Ref<Popup> ref(popup);
    WidgetBuilder::MakeLudoButton(content, "OK", "OK", {0, -190}, {360, 120}, UiTheme::Green)->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
    return popup;
}

// Asks before leaving. Stay closes the popup, while Leave goes to the menu's Leave method and does
// not close the popup from here.
Popup* LeavePopup(int sortingOrder, UI::MenuUI* menu) {
    Popup* popup = WidgetBuilder::MakePopup("Confirm Leave", "Leave the game?", {820, 560}, sortingOrder);
    GameObject* content = popup->Content.Get();
    B::MakeLabel(content, "Message", "Your progress is saved.", 38, {0, 40}, {700, 100}, UiTheme::Muted, TextAnchor::MiddleCenter,
                 FontStyle::Regular)
        ->raycastTarget = false;
    Ref<Popup> ref(popup);
    WidgetBuilder::MakeLudoButton(content, "Stay", "Stay", {-180, -150}, {320, 116}, UiTheme::Green)->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
    Ref<UI::MenuUI> menuRef(menu);
    WidgetBuilder::MakeLudoButton(content, "Leave", "Leave", {180, -150}, {320, 116}, UiTheme::Red)->Clicks.AddListener([menuRef] {
        if (UI::MenuUI* m = menuRef.Get()) m->Leave();
    });
    return popup;
}

// Giving a stopped match up asks first: what it costs is said before the tap that costs it.
Popup* AbandonPopup(StartController* controller, int sortingOrder) {
    Popup* popup = WidgetBuilder::MakePopup("Confirm Abandon", "Give the match up?", {840, 600}, sortingOrder);
    GameObject* content = popup->Content.Get();
    // The label starts with the text for a lost fee. The controller gets the label as well as the
    // popup, so the wording can be replaced before the popup is shown.
    Text* message = B::MakeLabel(content, "Message", StartController::FeeLostText, 38, {0, 40}, {720, 160}, UiTheme::Muted,
                                 TextAnchor::MiddleCenter, FontStyle::Regular);
    message->raycastTarget = false;
    controller->AbandonMessage = message;
    controller->AbandonPopup = popup;
    Ref<Popup> ref(popup);
    WidgetBuilder::MakeLudoButton(content, "Keep", "Keep it", {-180, -170}, {320, 116}, UiTheme::Green)->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
    Wire(WidgetBuilder::MakeLudoButton(content, "Give up", "Give up", {180, -170}, {320, 116}, UiTheme::Red), controller,
         &StartController::AbandonMatch);
    return popup;
}

// Builds the drop-down menu: toggle button, overlay, panel, settings popup and leave question. The
// top bar must already be a child of the canvas, because the layering below depends on moving it
// between the creation of the overlay and that of the panel.
void BuildMenu(GameObject* canvas, GameObject* topBar, StartController* controller) {
    GameObject* menuObj = B::MakeNode(topBar, "Menu", {450, 0}, {120, 120});
    auto* menu = menuObj->AddComponent<UI::MenuUI>();

    LudoButton* toggle = WidgetBuilder::MakeIconButton(menuObj, "Menu Button", MenuArt::MenuIcon(), {0, 0}, {120, 120}, UiTheme::Blue,
                                                       Enums::LudoButtonAnimation::IconScale);
    // The normal icon is found by its child name, so this depends on the icon button calling that
    // child "Icon". The close icon is a second image in the same button, and the menu gets both to
    // swap them.
    GameObject* normal = toggle->GetGameObject().FindChild("Icon");
    Image* pressed = B::MakeImage(&toggle->GetGameObject(), "Pressed Icon", MenuArt::CloseIcon(), {0, 5}, {62, 62});
    pressed->raycastTarget = false;
    menu->MenuIconNormal = normal;
    menu->MenuIconPressed = &pressed->GetGameObject();
    Ref<UI::MenuUI> menuRef(menu);
    toggle->Clicks.AddListener([menuRef] {
        if (auto* m = menuRef.Get()) m->ToggleMenu();
    });

    // Behind the open menu and above everything else: a tap beside it closes it.
    GameObject* overlay = B::MakeNode(canvas, "Menu Overlay", {0, 0}, {1080, 1920});
    // No click listener is added here; the menu component gets the button itself. A null sprite
    // leaves a plain dark tint of 25% over the screen.
    menu->MenuOverlay = B::AddButton(overlay, nullptr, Color(0, 0, 0, 0.25f));
    menu->MenuOverlay->transition = Selectable::Transition::None;
    topBar->SetAsLastSibling();  // the menu button stays above the overlay

    // Made after the top bar was moved to the end, so the panel lies above both the bar and the
    // overlay. It spans 515 to 785 in height, 20 below the bar's lower edge at 805.
    GameObject* panel = B::MakeNode(canvas, "Menu Content", {330, 650}, {380, 270});
    B::AddImage(panel, UiTheme::Panel(), Color::White(), true);
    menu->MenuContent = panel;
    Ref<StartController> ctl(controller);
    LudoButton* settings = WidgetBuilder::MakeLudoButton(panel, "Settings", "Settings", {0, 58}, {320, 104}, UiTheme::Blue,
                                                         Enums::LudoButtonAnimation::None);
    // The click is logged before the menu acts on it, and the two handles are tested separately,
    // so one missing target does not stop the other call.
    settings->Clicks.AddListener([menuRef, ctl] {
        if (auto* c = ctl.Get()) c->LogSettingsClick();
        if (auto* m = menuRef.Get()) m->OnClickSettings();
    });
    LudoButton* leave =
        WidgetBuilder::MakeLudoButton(panel, "Leave", "Leave", {0, -58}, {320, 104}, UiTheme::Red, Enums::LudoButtonAnimation::None);
    leave->Clicks.AddListener([menuRef] {
        if (auto* m = menuRef.Get()) m->OnClickLeave();
    });

    menu->SettingsPopup = SettingsPopupBuilder::Build(false, 60)->GetComponent<Popup>();
    // The settings are where a player signs in from here: an account action tried offline brings
    // the overlay over them, and Close gives the screen back, so offline play goes on.
    NetworkChecker* checker = WidgetBuilder::MakeNetworkChecker(90, true);
    Popup* settingsPopup = menu->SettingsPopup.Get();
    Ref<Popup> settingsRef(settingsPopup);
    // Stays empty when there is no settings popup or it has no SettingsPopup component; Needed
    // then answers false.
    Ref<SettingsPopup> accountsRef(settingsPopup ? settingsPopup->GetComponent<SettingsPopup>() : nullptr);
    // Answers whether the network overlay is wanted now. An opening popup counts as open and a
    // closing one as shut, so the overlay is not asked for while the settings go away. Asking
    // while they are shut also clears the wish: one left from an earlier opening is dropped
    // instead of bringing the overlay up at the next.
    checker->Needed = [settingsRef, accountsRef] {
        Popup* p = settingsRef.Get();
        SettingsPopup* accounts = accountsRef.Get();
        const bool open = p && (p->IsOpen() || p->IsOpening()) && !p->IsClosing();
        if (!open && accounts) accounts->ClearNetworkWanted();  // each opening starts afresh
        return open && accounts && accounts->NetworkWanted();
    };
    checker->Closed = [settingsRef] {
        if (Popup* p = settingsRef.Get()) p->Close();
    };
    // Sorting order 70 puts the question above the wallet offers at 65 and the abandon and notice
    // popups at 57 and 56.
    menu->ConfirmPopup = LeavePopup(70, menu);
}

}  // namespace

// Hands the engine a builder under the scene's name, so the screen can be made from new objects
// when the scene is loaded.
void StartScene::Register(Runtime& engine) {
    engine.RegisterScene(Name, [] { Build(); });
}

void StartScene::Build() {
    GameObject* canvas = B::MakeCanvas("Start Canvas");
    // First child of the canvas, so everything made later lies over it.
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    auto* controller = canvas->AddComponent<StartController>();
    // Rewarded advertisements (the wallet's plus buttons, the entry fee offer) are asked for here.
    GameObject::Create("Ads Manager")->AddComponent<Ads::AdsManager>();

    // The match set-up.
    controller->StartHandler = MatchSetupPopupBuilder::Build();
    AbandonPopup(controller, 57);
    controller->NoticePopup = MessagePopup("Provider Name", "Account linked", "", 56);

    // The area spans -730 to 750 in height. That leaves 30 above the tab bar, which ends at -760,
    // and 55 below the top bar, which starts at 805.
    GameObject* contents = B::MakeNode(canvas, "Tab Contents", {0, 10}, ContentSize);
    contents->AddComponent<UI::SwipeDetector>();
    auto* swipes = contents->AddComponent<Tabs::TabContentsUI>();

    GameObject* bar = B::MakeNode(canvas, "Tab Bar", {0, -860}, {1080, 200});
    B::AddImage(bar, UiTheme::Panel(), Color(0.07f, 0.09f, 0.22f, 0.85f), true);
    auto* controls = canvas->AddComponent<Tabs::TabControls>();
    swipes->Controls = controls;
    // The row order must match ShopTab, HomeTab and ProfileTab (0, 1, 2), because the panels are
    // picked by those constants below. The loop's count of 3 has to change together with this
    // table.
    const TabEntry entries[] = {{"Shop", "SHOP", MenuArt::ShopIcon(), &StartController::LogShopClick},
                             {"Home", "HOME", MenuArt::HomeIcon(), &StartController::LogHomeClick},
                             {"Profile", "PROFILE", MenuArt::ProfileIcon(), &StartController::LogProfileClick}};
    std::vector<GameObject*> panels;
    for (int i = 0; i < 3; ++i) {
        GameObject* content = nullptr;
        // The tabs stand at -350, 0 and 350. Being 330 wide, they leave 20 between them, and the
        // outer ones end at 515, inside the bar's half width of 540.
        controls->Tabs.emplace_back(BuildTab(contents, bar, entries[i], i, -350.0f + 350.0f * float(i), controller, &content));
        panels.push_back(content);
    }
    controls->DefaultIndex = HomeTab;
    Ref<Tabs::TabControls> tabs(controls);
    // The shop gets a way to switch to another tab without knowing the tab controls. The callback
    // holds a Ref to them and ignores the request once they are gone.
    Inventory::ShopTab* shop = Inventory::ShopTab::Build(panels[ShopTab], [tabs](int tab) {
        if (Tabs::TabControls* t = tabs.Get()) t->SelectTab(tab);
    }, false);
    // The design lists are the player's inventory: opening one counts as visiting it.
    Ref<StartController> owner(controller);
    // Categories is indexed by the Section values, so the bombs entry can be skipped by its
    // number. A missing category or one without a Button is passed over.
    for (size_t i = 0; i < shop->Categories.size(); ++i) {
        if (i == size_t(Inventory::ShopTab::Section::Bombs)) continue;
        if (GameObject* c = shop->Categories[i].Get())
            if (auto* b = c->GetComponent<Button>()) b->onClick.AddListener([owner] {
                if (StartController* sc = owner.Get()) sc->LogInventoryClick();
            });
    }
    BuildHome(panels[HomeTab], controller);
    ProfileTabBuilder::Build(panels[ProfileTab]);

    // Made after the tab contents so that it lies over them, and before BuildMenu, which reorders
    // it.
    GameObject* top = B::MakeNode(canvas, "Top Bar", {0, 880}, {1080, 150});
    BuildMenu(canvas, top, controller);
    // The counters are 330 wide: coins span -465 to -135 and gems -105 to 225, which leaves 30
    // between the two pills.
    WalletDisplayBuilder::MakeCoins(top, {-300, 0});
    WalletDisplayBuilder::MakeGems(top, {60, 0});
    SyncBadgeBuilder::Make(top, {330, 0});
    SceneAudioBuilder::AddMusic(Audio::GameSounds::MenuMusic());
}

}  // namespace Kestrune
