/*
 * Builds two popups for the manual roll: the picker, where a face is chosen and rolled, and the
 * offer that comes before an advertisement. The picker's clicks go to a ManualRollHandler on the
 * popup, the offer's to the seat's ManualRollButton. Build joins the two by giving that button
 * both the handler and the offer. Clicks go through a Ref, so they do nothing once their target is
 * gone.
 */
#include "game/scenes/ManualRollPopupBuilder.h"

#include <string>

#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/inventory/DiceDataScriptable.h"
#include "game/match/ManualRollButton.h"
#include "game/match/ManualRollHandler.h"
#include "game/match/Player.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/SelectableButtons.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/MatchDesigns.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {

// The flat faces of the design the player's die shows.
Scriptables::DiceDataScriptable PlayerDiceFaces() {
    // If no design has the active id, the first one is used, so the list must hold at least one.
    const auto& designs = MatchDesigns::Dices();
    const std::string id = MatchDesigns::ActiveDiceId();
    for (const auto& d : designs)
        if (d->Id == id) return Scriptables::DiceDataScriptable::FromSettings(*d);
    return Scriptables::DiceDataScriptable::FromSettings(*designs.front());
}

}  // namespace

ManualRollHandler* ManualRollPopupBuilder::Build(Player* seatOne) {
    Popup* popup = UI::WidgetBuilder::MakePopup("Manual Roll", "Choose your roll", {900, 980}, SortingOrder);
    // The popup must come with a child named "Body" in its content, since the whole picker is
    // built inside it.
    GameObject* body = popup->Content->FindChild("Body");
    auto* handler = popup->GetGameObject().AddComponent<ManualRollHandler>();
    handler->PlayerRef = seatOne;

    Text* hint = B::MakeLabel(body, "Hint", "Your die lands on the face you pick.", 36, {0, 300}, {760, 60},
                              Color::Rgb(0x4a5674), TextAnchor::MiddleCenter, FontStyle::Regular);
    hint->raycastTarget = false;

    const auto faces = PlayerDiceFaces();
    GameObject* grid = B::MakeNode(body, "Faces", {0, 60}, {720, 400});
    Image* highlight = B::MakeImage(grid, "Highlighter", UiTheme::Ring(), {0, 0}, {200, 200}, UiTheme::Yellow);
    highlight->raycastTarget = false;
    // The check mark is a child of the highlight, so it moves along with it and keeps its place at
    // the upper right.
    Image* check = B::MakeImage(&highlight->GetGameObject(), "Check", UiTheme::Circle(), {70, 70}, {54, 54}, UiTheme::Ink);
    check->raycastTarget = false;
    B::MakeImage(&check->GetGameObject(), "Mark", UiTheme::Check(), {0, 0}, {36, 36}, Color::White())->raycastTarget = false;
    auto* group = grid->AddComponent<UI::SelectableButtons>();
    Ref<ManualRollHandler> ref(handler);
    for (int face = 1; face <= 6; ++face) {
        // Faces 1 to 3 fill the upper row and 4 to 6 the lower. Face 5 gives column 4 % 3 = 1 and
        // row 4 / 3 = 1, so it stands at x = -240 + 240 = 0 and y = 100 - 200 = -100.
        const int col = (face - 1) % 3, row = (face - 1) / 3;
        const Vec2 at{-240.0f + 240.0f * static_cast<float>(col), 100.0f - 200.0f * static_cast<float>(row)};
        Button* b = B::MakeButton(grid, "Face " + std::to_string(face), "", at, {170, 170}, Color::Clear());
        // The button itself is clear and has no transition; what the player sees is the face image
        // on it.
        b->transition = Selectable::Transition::None;
        B::MakeImage(&b->GetGameObject(), "Face", faces.GetFaces()[static_cast<size_t>(face - 1)], {0, 0}, {160, 160})
            ->raycastTarget = false;
        // The face is captured by value, so each button keeps its own number after the loop has
        // moved on.
        b->onClick.AddListener([ref, face] {
            if (ManualRollHandler* h = ref.Get()) h->SetRollIndex(face);
        });
        // The buttons are added in face order, so the button at index i stands for face i + 1. The
        // active index below depends on this.
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    group->CheckMark = &check->GetGameObject();
    // The handler counts faces from 1 and the group counts buttons from 0, so a roll index of 1
    // marks button 0.
    group->ActiveIndex = handler->GetRollIndex() - 1;

    LudoButton* roll = UI::WidgetBuilder::MakeLudoButton(body, "Roll", "ROLL", {0, -300}, {460, 150}, UiTheme::Green);
    roll->Clicks.AddListener([ref] {
        if (ManualRollHandler* h = ref.Get()) h->Roll();
    });

    // If the seat, its button or the ManualRollButton component is missing, the picker is still
    // built and returned, but no button is tied to it and no offer is made.
    if (seatOne)
        if (Engine::GameObject* button = seatOne->ManualRollButton.Get())
            if (auto* manual = button->GetComponent<ManualRollButton>()) {
                manual->Handler = handler;
                manual->Offer = BuildOffer(manual);
            }
    return handler;
}

// Both answers are left to the button. The listeners only pass the click on and don't close the
// popup themselves.
Popup* ManualRollPopupBuilder::BuildOffer(ManualRollButton* button) {
    Popup* popup = UI::WidgetBuilder::MakePopup("Manual Roll Offer", "Choose your roll", {840, 560}, SortingOrder);
    GameObject* content = popup->Content.Get();
    Text* line = B::MakeLabel(content, "Message", ManualRollButton::OfferText, 38, {0, 40}, {720, 130}, UiTheme::Muted,
                              TextAnchor::MiddleCenter, FontStyle::Regular);
    line->raycastTarget = false;
    Ref<ManualRollButton> ref(button);
    UI::WidgetBuilder::MakeLudoButton(content, "No thanks", "No thanks", {-180, -150}, {320, 116}, UiTheme::Blue)
        ->Clicks.AddListener([ref] {
            if (ManualRollButton* b = ref.Get()) b->Decline();
        });
    UI::WidgetBuilder::MakeLudoButton(content, "Watch ad", "Watch ad", {180, -150}, {320, 116}, UiTheme::Green)
        ->Clicks.AddListener([ref] {
            if (ManualRollButton* b = ref.Get()) b->WatchAd();
        });
    return popup;
}

}  // namespace Kestrune
