/*
 * Builds the strip at the top of the match screen together with the panels reached from it. The
 * menu button shows or hides a small menu, whose three entries hide it again and open the dice
 * panel, the settings popup or the leave dialog. These targets are built before the entries that
 * open them, because the listeners capture references to them. A listener checks each reference
 * when tapped, so a tap after an object is gone passes over it.
 */
#include "game/scenes/MatchTopBarBuilder.h"

#include "engine/render/VectorArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "game/match/GameController.h"
#include "game/match_ui/ConfirmExitPopup.h"
#include "game/match_ui/MatchDicePanel.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/DicePanelBuilder.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/SettingsPopupBuilder.h"
#include "game/menus/SettingsPopup.h"
#include "game/match_ui/TimeSpentDisplay.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {

// Three bars drawn as one path: each move_to starts a separate line, so a single stroke paints
// them unjoined. They run from x 8 to 40, and the round caps of the 6 wide pen add 3 at either
// end, which still fits the 48 square.
SpritePtr MenuIcon() {
    return Sprite::FromCairo(48, 48, [](cairo_t* cr, double w, double) {
        VectorArt::SetColor(cr, Color::White());
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (double y : {12.0, 24.0, 36.0}) {
            cairo_move_to(cr, 8, y);
            cairo_line_to(cr, w - 8, y);
        }
        cairo_stroke(cr);
    });
}

}  // namespace

void MatchTopBarBuilder::Build(GameObject* canvas, GameController* controller) {
    GameObject* bar = B::MakeNode(canvas, "Top Bar", {0, 885}, {1080, 150});
    B::AddImage(bar, MatchArt::Panel(Color::Rgb(0x1b2a55, 0.9f), Color::Rgb(0x101a3a, 0.9f), 0), Color::White(), false);
    GameObject* clock = B::MakeNode(bar, "Match Clock", {0, 0}, {260, 70});
    B::AddLabel(clock, "00:00", 54, TextAnchor::MiddleCenter, Color::White(), false)->fontStyle = FontStyle::Bold;
    // Shares its node with the label added just above, whose 00:00 is the starting text.
    clock->AddComponent<TimeSpentDisplay>();

    // The leave dialog, above everything.
    Popup* exit = UI::WidgetBuilder::MakePopup("Confirm Exit", "Leave the match?", {760, 480}, 20);
    auto* exitPopup = exit->GetGameObject().AddComponent<ConfirmExitPopup>();
    GameObject* dialog = exit->Content.Get();
    // Starts with the lost-fee text; the popup component keeps the label in Message.
    exitPopup->Message = B::AddLabel(B::MakeNode(dialog, "Message", {0, 40}, {680, 60}), ConfirmExitPopup::FeeLostText, 34, TextAnchor::MiddleCenter, Color::Rgb(0x4a5674), false);
    Ref<ConfirmExitPopup> popupRef(exitPopup);
    // Stay on the left, Leave on the right, as in every confirm dialog of the game.
    GameObject* yes = B::MakeNode(dialog, "Yes", {170, -130}, {280, 110});
    // The button only forwards the tap: what leaving or staying does is up to ConfirmExitPopup.
    B::AddButton(yes, MatchArt::Panel(Color::Rgb(0xff6b5b), Color::Rgb(0xd83a2c), 30))->onClick.AddListener([popupRef] {
        if (auto* p = popupRef.Get()) p->OnClickYes();
    });
    B::AddLabel(B::MakeNode(yes, "Label", {0, 0}, {260, 90}), "Leave", 44, TextAnchor::MiddleCenter, Color::White(), false)->fontStyle =
        FontStyle::Bold;
    GameObject* no = B::MakeNode(dialog, "No", {-170, -130}, {280, 110});
    B::AddButton(no, MatchArt::Panel(Color::Rgb(0x5fd37a), Color::Rgb(0x2ea24e), 30))->onClick.AddListener([popupRef] {
        if (auto* p = popupRef.Get()) p->OnClickNo();
    });
    B::AddLabel(B::MakeNode(no, "Label", {0, 0}, {260, 90}), "Stay", 44, TextAnchor::MiddleCenter, Color::White(), false)->fontStyle =
        FontStyle::Bold;

    // The in-match menu: the dice so far, settings and leave.
    GameObject* menu = B::MakeNode(canvas, "Menu", {-330, 640}, {320, 330});
    auto* menuCanvas = menu->AddComponent<Canvas>();
    // A canvas of its own at 10 lifts the menu over the match, yet keeps it under the leave dialog
    // at 20.
    menuCanvas->overrideSorting = true;
    menuCanvas->sortingOrder = 10;
    B::AddImage(menu, MatchArt::Panel(Color::Rgb(0xffffff), Color::Rgb(0xe6ebf5), 28), Color::White(), true);
    Ref<GameController> ctl(controller);
    Ref<GameObject> menuRef(menu);
    // Built once with the bar; a tap only opens it, so nothing is created during play.
    Ref<MatchDicePanel> dicePanel(DicePanelBuilder::BuildMatchPanel());
    GameObject* dice = B::MakeNode(menu, "Dice", {0, 100}, {280, 90});
    // The menu is hidden before the panel opens, so it is not still there when the panel closes.
    // The other two entries keep the same order.
    B::AddButton(dice, nullptr, Color(0, 0, 0, 0))->onClick.AddListener([menuRef, dicePanel] {
        if (auto* m = menuRef.Get()) m->SetActive(false);
        if (auto* p = dicePanel.Get()) p->Open();
    });
    B::AddLabel(B::MakeNode(dice, "Label", {0, 0}, {260, 80}), "Dice", 40, TextAnchor::MiddleCenter, Color::Rgb(0x1b2a55), false);
    GameObject* settings = B::MakeNode(menu, "Settings", {0, 0}, {280, 90});
    // The sound switches only: no account change in the middle of a match.
    Ref<Popup> settingsPopup(SettingsPopupBuilder::Build(true, 30)->GetComponent<Popup>());
    // The references are checked one by one: without the controller only the log is skipped, and
    // the popup still opens.
    B::AddButton(settings, nullptr, Color(0, 0, 0, 0))->onClick.AddListener([ctl, menuRef, settingsPopup] {
        if (auto* c = ctl.Get()) c->LogSettingsClick();
        if (auto* m = menuRef.Get()) m->SetActive(false);
        if (auto* p = settingsPopup.Get()) p->Open();
    });
    B::AddLabel(B::MakeNode(settings, "Label", {0, 0}, {260, 80}), "Settings", 40, TextAnchor::MiddleCenter, Color::Rgb(0x1b2a55), false);
    GameObject* leave = B::MakeNode(menu, "Leave", {0, -100}, {280, 90});
    B::AddButton(leave, nullptr, Color(0, 0, 0, 0))->onClick.AddListener([ctl, menuRef, popupRef] {
        if (auto* c = ctl.Get()) c->LogLeaveGameClick();
        if (auto* m = menuRef.Get()) m->SetActive(false);
        if (auto* p = popupRef.Get()) p->Open();
    });
    B::AddLabel(B::MakeNode(leave, "Label", {0, 0}, {260, 80}), "Leave", 40, TextAnchor::MiddleCenter, Color::Rgb(0xd83a2c), false);
    // Starts hidden, so the first tap on the menu button shows it.
    menu->SetActive(false);

    GameObject* menuButton = B::MakeNode(bar, "Menu Button", {-460, 0}, {110, 110});
    B::AddButton(menuButton, MatchArt::Panel(Color::Rgb(0x4f7cff), Color::Rgb(0x2f55d4), 28))
        ->onClick.AddListener([menuRef] {
            // Flips the menu's own active flag, so the button follows even when an entry has
            // closed the menu.
            if (auto* m = menuRef.Get()) m->SetActive(!m->ActiveSelf());
        });
    B::AddImage(B::MakeNode(menuButton, "Icon", {0, 2}, {48, 48}), MenuIcon(), Color::White(), false);
}

}  // namespace Kestrune
