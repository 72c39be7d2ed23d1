#include "game/scenes/ProfileTabBuilder.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/menus/MenuArt.h"
#include "game/menus/PlayerNameEditHandler.h"
#include "game/menus/ProfileUI.h"
#include "game/menus/widgets/LudoButton.h"
#include "game/menus/widgets/Popup.h"
#include "game/menus/widgets/WidgetBuilder.h"
#include "game/scenes/DicePanelBuilder.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using UI::MenuArt;

namespace {
constexpr float RowWidth = 900;
constexpr float RowHeight = 104;
}  // namespace

Text* ProfileTabBuilder::AddStatRow(GameObject* list, const std::string& name, const std::string& caption, SpritePtr icon, Color tint) {
    GameObject* row = B::MakeNode(list, name, {0, 0}, {RowWidth, RowHeight});
    B::AddImage(row, UiTheme::Pill(), Color(1, 1, 1, 0.94f), false);
    Image* disc = B::MakeImage(row, "Icon Plate", UiTheme::Circle(), {-RowWidth / 2 + 62, 0}, {76, 76}, tint);
    disc->raycastTarget = false;
    B::MakeImage(&disc->GetGameObject(), "Icon", std::move(icon), {0, 0}, {46, 46})->raycastTarget = false;
    Text* label = B::MakeLabel(row, "Caption", caption, 38, {-RowWidth / 2 + 120 + 250, 0}, {500, 70}, UiTheme::Ink,
                               TextAnchor::MiddleLeft, FontStyle::Regular);
    label->raycastTarget = false;
    Text* value = B::MakeLabel(row, "Value", "0", 46, {RowWidth / 2 - 150, 0}, {240, 70}, UiTheme::Ink, TextAnchor::MiddleRight);
    value->raycastTarget = false;
    value->wrap = false;
    return value;
}

UI::ProfileUI* ProfileTabBuilder::Build(GameObject* content) {
    // The player's card.
    GameObject* card = B::MakeNode(content, "Player Card", {0, 560}, {960, 300});
    B::AddImage(card, UiTheme::Panel(), Color::White(), false);
    Image* frame = B::MakeImage(card, "Avatar Frame", MatchArt::AvatarFrame(Enums::PlayerColor::Blue), {-330, 0}, {220, 220});
    frame->raycastTarget = false;
    B::MakeImage(&frame->GetGameObject(), "Avatar", MatchArt::AvatarFace(0), {0, 0}, {180, 180})->raycastTarget = false;
    Text* caption = B::MakeLabel(card, "Name Caption", "PLAYER NAME", 30, {90, 70}, {560, 50}, UiTheme::Muted, TextAnchor::MiddleLeft);
    caption->raycastTarget = false;
    Text* name = B::MakeLabel(card, "Display Name", "", 54, {90, -5}, {560, 90}, UiTheme::Ink, TextAnchor::MiddleLeft);
    name->raycastTarget = false;
    name->wrap = false;
    InputField* input = B::MakeInputField(card, "Name Input", "Your name", {70, -5}, {600, 100}, 30);
    Text* error = B::MakeLabel(card, "Name Error", "", 28, {70, -90}, {600, 50}, UiTheme::Red, TextAnchor::MiddleLeft, FontStyle::Regular);
    error->raycastTarget = false;

    auto* editor = card->AddComponent<UI::PlayerNameEditHandler>();
    LudoButton* toggle =
        UI::WidgetBuilder::MakeIconButton(card, "Edit Name", nullptr, {420, -5}, {104, 104}, UiTheme::Blue, Enums::LudoButtonAnimation::IconScale);
    GameObject* icon = toggle->GetGameObject().FindChild("Icon");
    icon->SetActive(false);
    Image* edit = B::MakeImage(&toggle->GetGameObject(), "Edit Icon", MenuArt::EditIcon(), {0, 4}, {58, 58});
    Image* save = B::MakeImage(&toggle->GetGameObject(), "Save Icon", MenuArt::SaveIcon(), {0, 4}, {58, 58});
    edit->raycastTarget = save->raycastTarget = false;
    toggle->GetGameObject().GetComponent<Image>()->color = UiTheme::Blue;
    editor->DisplayName = name;
    editor->InputObject = input;
    editor->EditIcon = &edit->GetGameObject();
    editor->SaveIcon = &save->GetGameObject();
    editor->ErrorText = error;
    Ref<UI::PlayerNameEditHandler> editorRef(editor);
    toggle->Clicks.AddListener([editorRef] {
        if (auto* e = editorRef.Get()) e->ToggleEdit();
    });

    Text* title = B::MakeLabel(content, "Statistics Title", "STATISTICS", 40, {0, 340}, {900, 60}, Color(1, 1, 1, 0.9f));
    title->raycastTarget = false;

    GameObject* list = B::MakeNode(content, "Statistics", {0, -140}, {RowWidth, 880});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    auto* profile = content->AddComponent<UI::ProfileUI>();
    profile->StatsLayout = layout;
    profile->TotalEarningsText = AddStatRow(list, "Total Earnings", "Coins earned", UiTheme::Coin(), UiTheme::Yellow);
    profile->GameWinsText = AddStatRow(list, "Game Wins", "Games you won", MenuArt::TrophyIcon(), UiTheme::Orange);
    profile->WinPercentageText = AddStatRow(list, "Win Percentage", "Win rate", UiTheme::Star(), UiTheme::Green);
    profile->WinStreakText = AddStatRow(list, "Win Streak", "Wins in a row", UiTheme::Star(), UiTheme::Red);
    profile->Player2WinsText = AddStatRow(list, "Player 2 Wins", "Won by player 2", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->Player3WinsText = AddStatRow(list, "Player 3 Wins", "Won by player 3", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->Player4WinsText = AddStatRow(list, "Player 4 Wins", "Won by player 4", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->PawnCapturesText = AddStatRow(list, "Pawn Captures", "Pieces captured", MenuArt::HomeIcon(), UiTheme::Purple);

    // Every roll of the player's, by face, and whether the die looks fair: a popup of its own.
    Ref<Popup> dice(DicePanelBuilder::BuildLifetimePopup());
    LudoButton* diceButton =
        UI::WidgetBuilder::MakeLudoButton(content, "Dice Stats", "YOUR DICE", {0, -660}, {520, 116}, UiTheme::Purple);
    diceButton->Clicks.AddListener([dice] {
        if (Popup* p = dice.Get()) p->Open();
    });
    return profile;
}

}  // namespace Kestrune
