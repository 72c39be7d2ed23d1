/*
 * Lays out the dice statistics and connects their texts to the components that fill them.
 * BuildCounts makes one row and is the shared piece: the match panel stacks four of them, the
 * lifetime section holds one, and the lifetime popup wraps that section. NoteAndClose adds the
 * small print and the close button to both popups. Positions are worked out from each parent's
 * centre with y upwards, so changing RowHeight or a popup's size shifts several of the sums below.
 */
#include "game/scenes/DicePanelBuilder.h"

#include <array>

#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/inventory/art/DieArt.h"
#include "game/match_ui/DiceCountsView.h"
#include "game/match_ui/MatchDicePanel.h"
#include "game/menus/LifetimeDiceStats.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;

namespace {

// The face a column counts, drawn by the one die painter, flat to the viewer.
SpritePtr FaceIcon(int face) {
    // Each face is painted on first use and kept for the rest of the run, so the rows share six
    // sprites. `face` must be 1 to 6, since it indexes the array less one.
    static std::array<SpritePtr, 6> icons;
    SpritePtr& icon = icons[static_cast<size_t>(face - 1)];
    if (!icon)
        icon = Sprite::FromCairo(72, 72, [face](cairo_t* cr, double w, double h) {
            Inventory::DieStyle style;
            Inventory::DieArt::Paint(cr, w / 2, h / 2, w * 0.8, Inventory::DieArt::RotationShowing(face),
                                     style, 1, false);
        });
    return icon;
}

// What the counts mean, in small print, and the button that closes the popup.
void NoteAndClose(GameObject* parent, Popup* popup, const char* text, float noteY, float closeY, float width) {
    Text* note = B::MakeLabel(parent, "Note", text, 28, {0, noteY}, {width, 110}, UiTheme::Muted,
                              TextAnchor::MiddleCenter, FontStyle::Regular);
    note->wrap = true;
    LudoButton* close =
        UI::WidgetBuilder::MakeLudoButton(parent, "Close", "Close", {0, closeY}, {360, 110}, UiTheme::Blue);
    // The button reaches the popup through a Ref, so the click does nothing once the popup is
    // gone.
    Ref<Popup> ref(popup);
    close->Clicks.AddListener([ref] {
        if (Popup* p = ref.Get()) p->Close();
    });
}

}  // namespace

DiceCountsView* DicePanelBuilder::BuildCounts(GameObject* parent, const std::string& name, Vec2 position,
                                              float width) {
    const float h = RowHeight;
    GameObject* row = B::MakeNode(parent, name, position, {width, h});
    B::AddImage(row, MatchArt::Panel(Color::Rgb(0xf4f6fb), Color::Rgb(0xe9edf6), 30), Color::White(), false);
    auto* view = row->AddComponent<DiceCountsView>();
    // The row's edges seen from its centre: a width of 880 gives left -440 and top 145.
    const float left = -width / 2, top = h / 2;

    Image* dot =
        B::MakeImage(row, "Accent", UiTheme::Circle(), {left + 46, top - 44}, {30, 30}, UiTheme::Blue);
    dot->raycastTarget = false;
    view->Accent = dot;
    // A position is the box's centre, so 270 is half of the 540 width and the title starts 80 from
    // the left edge. The rolls text mirrors this: 130 is half of 260, and it ends 30 from the
    // right edge.
    view->TitleText = B::MakeLabel(row, "Title", "", 38, {left + 80 + 270, top - 44}, {540, 56}, UiTheme::Ink,
                                   TextAnchor::MiddleLeft);
    view->TotalText = B::MakeLabel(row, "Rolls", "", 32, {-left - 30 - 130, top - 44}, {260, 56},
                                   UiTheme::Muted, TextAnchor::MiddleRight, FontStyle::Regular);
    // Six equal columns between margins of 30. At width 880 a column is about 136.7 wide, and the
    // centres run from about -341.7 for face 1 to 341.7 for face 6.
    const float column = (width - 60) / 6;
    for (int face = 1; face <= 6; ++face) {
        const float x = left + 30 + column * (static_cast<float>(face) - 0.5f);
        Image* icon =
            B::MakeImage(row, "Face " + std::to_string(face), FaceIcon(face), {x, top - 112}, {64, 64});
        icon->raycastTarget = false;
        view->FaceTexts[static_cast<size_t>(face - 1)] = B::MakeLabel(
            row, "Count " + std::to_string(face), "0", 38, {x, top - 168}, {column, 50}, UiTheme::Ink);
    }
    view->SixesText = B::MakeLabel(row, "Sixes", "", 30, {0, top - 212}, {width - 60, 40}, UiTheme::Ink,
                                   TextAnchor::MiddleCenter, FontStyle::Regular);
    // The lowest line: its box ends 270 below the top of a 290 high row, so another line needs a
    // larger RowHeight.
    view->FairnessText = B::MakeLabel(row, "Fairness", "", 30, {0, top - 250}, {width - 60, 40},
                                      UiTheme::Muted, TextAnchor::MiddleCenter);
    for (Text* t : {view->SixesText.Get(), view->FairnessText.Get()}) t->wrap = false;
    // Comes last, once the view has its texts, and puts an empty record on show until real counts
    // arrive.
    view->Show({});
    return view;
}

MatchDicePanel* DicePanelBuilder::BuildMatchPanel(int sortingOrder) {
    const Vec2 size{980, 1720};
    Popup* popup = UI::WidgetBuilder::MakePopup("Dice Panel", "Dice", size, sortingOrder);
    GameObject* content = popup->Content.Get();
    auto* panel = popup->GetGameObject().AddComponent<MatchDicePanel>();
    // Indexed by the number of the PlayerColor, which the cast takes to be 0 to 3, whereas Rows
    // below goes by seat.
    for (int c = 0; c < 4; ++c)
        panel->SeatColors[static_cast<size_t>(c)] = MatchArt::SeatColor(static_cast<Enums::PlayerColor>(c));
    const float width = size.x - 100;
    for (int s = 0; s < 4; ++s) {
        // The first row's top edge is 220 below the popup's top: 860 - 220 - 145 puts its centre
        // at 495, and each further row is 290 plus RowGap lower. RowGap is the panel's own value,
        // so the component has to exist before this loop.
        const float y =
            size.y / 2 - 220 - RowHeight / 2 - static_cast<float>(s) * (RowHeight + panel->RowGap);
        panel->Rows[static_cast<size_t>(s)] =
            BuildCounts(content, "Seat " + std::to_string(s + 1), {0, y}, width);
    }
    // Hands the panel the height the rows were built with, so that both use the same figure.
    panel->RowHeight = RowHeight;
    panel->Title = content->FindChild("Title");
    // Note and button share one node, so they can be moved together. Its box runs from -560 down
    // to -840, while the fourth row ends at -520 less three RowGaps; a larger gap or row height
    // brings the rows down towards the note.
    GameObject* footer = B::MakeNode(content, "Footer", {0, -size.y / 2 + 160}, {width, 280});
    panel->Footer = footer;
    NoteAndClose(footer, popup,
                 "These count the die's random rolls. Sixes the rules give (the first roll against bots "
                 "is always a six) and faces chosen after an ad are counted apart and not judged.",
                 60, -70, width);
    return panel;
}

LifetimeDiceStats* DicePanelBuilder::BuildLifetimePanel(GameObject* parent, Vec2 position, float width) {
    // The extra 80 is for the heading: in a height of 370 the heading's box takes the top 60, and
    // the row, moved down by 30, ends 10 above the bottom.
    GameObject* section = B::MakeNode(parent, "Lifetime Dice", position, {width, RowHeight + 80});
    B::MakeLabel(section, "Heading", "Your dice, all matches", 40, {0, RowHeight / 2 + 10}, {width, 60},
                 UiTheme::Ink, TextAnchor::MiddleLeft);
    auto* stats = section->AddComponent<LifetimeDiceStats>();
    DiceCountsView* view = BuildCounts(section, "Counts", {0, -30}, width);
    view->SetTitle("All your rolls");
    view->SetAccent(UiTheme::Purple);
    stats->View = view;
    // Needs View to be set first.
    stats->Refresh();
    return stats;
}

Popup* DicePanelBuilder::BuildLifetimePopup(int sortingOrder) {
    const Vec2 size{980, 840};
    Popup* popup = UI::WidgetBuilder::MakePopup("Dice Stats Popup", "Your dice", size, sortingOrder);
    GameObject* content = popup->Content.Get();
    const float width = size.x - 100;
    // The popup has the title "Your dice" already, so the section's own heading is switched off.
    // Its space remains: the section is centred at 110, which puts the row at 80 and its lower
    // edge at -65, above the note's box that starts at -105.
    BuildLifetimePanel(content, {0, 110}, width)->GetGameObject().FindChild("Heading")->SetActive(false);
    NoteAndClose(content, popup,
                 "Every roll of yours in every match. Sixes the rules give (the first roll against bots "
                 "is always a six) and faces chosen after an ad are counted apart and not judged.",
                 -160, -300, width);
    return popup;
}

}  // namespace Kestrune
