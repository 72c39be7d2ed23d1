/*
 * Assembles the popup and wires it to its CloudConflictHandler. Make creates the popup and the
 * handler first, then calls Side once per choice. Side builds a card and a button, connects the
 * click to the handler method it was given and returns the still empty timestamp label. Make
 * stores the labels, the button group and the spinner's node in the handler.
 */
#include "game/scenes/CloudConflictPopupBuilder.h"

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/CloudConflictHandler.h"
#include "game/widgets/LoadingSpinnerUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using UI::WidgetBuilder;

namespace {

// One side: its heading, its last-login line and the button that keeps it.
Text* Side(GameObject* body, GameObject* buttons, const char* name, const char* heading, float y, Color color,
           CloudConflictHandler* handler, void (CloudConflictHandler::*choose)()) {
    Image* card = B::MakeImage(body, name, UiTheme::Pill(), {0, y}, {780, 190}, Color::Rgb(0xeef1f8));
    card->raycastTarget = false;
    GameObject* c = &card->GetGameObject();
    B::MakeLabel(c, "Heading", heading, 44, {0, 40}, {700, 64}, UiTheme::Ink)->raycastTarget = false;
    Text* line = B::MakeLabel(c, "Timestamp", "", 33, {0, -30}, {740, 56}, UiTheme::Muted, TextAnchor::MiddleCenter,
                              FontStyle::Regular);
    line->raycastTarget = false;
    line->wrap = false;
    // The button goes under `buttons` and not under its card, so one node holds both choices. Its
    // y still lines up with the card because Make puts that node at the body's origin: the device
    // card at 180 has its button at 20, which leaves 10 units between them.
    LudoButton* keep = WidgetBuilder::MakeLudoButton(buttons, std::string(name) + " Button",
                                                     std::string("KEEP ") + heading, {0, y - 160}, {560, 110}, color);
    // The listener looks the handler up through the Ref at click time, so a click that comes after
    // the handler is gone does nothing.
    Ref<CloudConflictHandler> ref(handler);
    keep->Clicks.AddListener([ref, choose] {
        if (CloudConflictHandler* h = ref.Get()) (h->*choose)();
    });
    return line;
}

}  // namespace

CloudConflictHandler* CloudConflictPopupBuilder::Make(int sortingOrder) {
    Popup* popup = WidgetBuilder::MakePopup("Cloud Conflict Popup", "Which Progress?", {940, 1120}, sortingOrder);
    auto* handler = popup->GetGameObject().AddComponent<CloudConflictHandler>();
    // Relies on MakePopup naming this child "Body"; the note, cards, buttons and spinner all hang
    // from it.
    GameObject* body = popup->Content->FindChild("Body");
    Text* note = B::MakeLabel(body, "Note", "This account already has progress in the cloud. Keep one of them:", 38,
                              {0, 360}, {800, 110}, UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular);
    note->lineSpacing = 1.1f;
    GameObject* buttons = B::MakeNode(body, "Buttons", {0, 0}, {800, 900});
    handler->LocalTimestamp = Side(body, buttons, "Device", "THIS DEVICE", 180, UiTheme::Blue, handler,
                                   &CloudConflictHandler::OnClickLocal);
    handler->CloudTimestamp = Side(body, buttons, "Cloud", "CLOUD", -200, UiTheme::Purple, handler,
                                   &CloudConflictHandler::OnClickCloud);
    handler->Buttons = buttons;

    // Sits under the body and not under `buttons`, so the choices can be hidden while the spinner
    // shows. It starts inactive.
    GameObject* loading = B::MakeNode(body, "Loading", {0, -40}, {300, 200});
    Image* spinner = B::MakeImage(loading, "Spinner", UI::WidgetArt::SpinnerArc(), {0, 0}, {120, 120}, UiTheme::Yellow);
    spinner->raycastTarget = false;
    spinner->GetGameObject().AddComponent<UI::LoadingSpinnerUI>();
    loading->SetActive(false);
    handler->Loading = loading;
    return handler;
}

}  // namespace Kestrune
