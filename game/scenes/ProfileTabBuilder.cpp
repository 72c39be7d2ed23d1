/*
 * Builds the profile tab under a content node: the player card with name editor and experience,
 * the statistics list, the Facebook card and the button for the dice popup. Build only makes the
 * widgets and hands pointers to them to components such as ProfileUI and PlayerNameEditHandler;
 * the name and the figures start empty or at "0". Taps go from a button's Clicks to a listener
 * that holds a Ref, looks its target up again at each tap and does nothing when it gets null.
 * Positions are centres relative to the parent, so an edge lies half the size away from them.
 */
#include "game/scenes/ProfileTabBuilder.h"

#include "game/menus/wallet/PlayerXpUI.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "engine/ui/CanvasGroup.h"
#include "game/menus/FacebookLoginAlertUI.h"
#include "game/menus/MenuArt.h"
#include "game/menus/PlayerNameEditHandler.h"
#include "game/menus/ProfileUI.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/Popup.h"
#include "game/widgets/WidgetBuilder.h"
#include "game/scenes/DicePanelBuilder.h"
#include "game/scenes/MatchArt.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using UI::MenuArt;

namespace {
constexpr float RowWidth = 900;
constexpr float RowHeight = 104;

// Under the statistics: for a Facebook player a line saying the progress is kept with the
// account; for everyone else the prompt to connect Facebook.
void FacebookCard(GameObject* content) {
    // Two faces of the same size, Connected and Connect Prompt, lie at the same place in this
    // card. FacebookLoginAlertUI gets both, as Products and LoginAlert; nothing here hides either
    // of them.
    GameObject* card = B::MakeNode(content, "Facebook", {0, -650}, {960, 190});
    auto* alert = card->AddComponent<UI::FacebookLoginAlertUI>();

    GameObject* safe = B::MakeNode(card, "Connected", {0, 0}, {960, 190});
    B::AddImage(safe, UiTheme::Panel(), Color::White(), false);
    Image* disc = B::MakeImage(safe, "Icon Plate", UiTheme::Circle(), {-390, 0}, {100, 100}, Color::Rgb(0x1877f2));
    // Decorations have raycastTarget off, so they cannot catch a tap meant for a control they
    // overlap.
    disc->raycastTarget = false;
    B::MakeImage(&disc->GetGameObject(), "Icon", MenuArt::FacebookIcon(), {0, 0}, {64, 64})->raycastTarget = false;
    B::MakeLabel(safe, "Label", "Your progress is kept safe with Facebook", 36, {60, 0}, {760, 120}, UiTheme::Ink, TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    alert->Products = safe;

    GameObject* prompt = B::MakeNode(card, "Connect Prompt", {0, 0}, {960, 190});
    B::AddImage(prompt, UiTheme::Panel(), Color::White(), false);
    B::MakeLabel(prompt, "Label", "Keep your progress safe", 36, {-150, 30}, {540, 56}, UiTheme::Ink, TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    B::MakeLabel(prompt, "Hint", "Connect Facebook to play anywhere", 28, {-150, -22}, {540, 46}, UiTheme::Muted, TextAnchor::MiddleLeft,
                 FontStyle::Regular)
        ->raycastTarget = false;
    LudoButton* button = UI::WidgetBuilder::MakeLudoButton(prompt, "Facebook Button", "Login with", {290, 0}, {300, 110}, Color::Rgb(0x1877f2));
    button->GetGameObject().AddComponent<CanvasGroup>();
    // Needs the button to have a child named "Label" with a Text, as the result is used straight
    // away. The same Text is handed to the alert below as FBLoginButtonText.
    Text* caption = button->GetGameObject().FindChild("Label")->GetComponent<Text>();
    caption->fontSize = 34;
    // The caption's box moves 30 to the left to leave the right side of the button to the icon
    // centred at x = 100.
    caption->GetGameObject().GetRectTransform()->Place({-30, 0}, {220, 90});
    B::MakeImage(&button->GetGameObject(), "Icon", MenuArt::FacebookIcon(), {100, 4}, {56, 56})->raycastTarget = false;
    Ref<UI::FacebookLoginAlertUI> ref(alert);
    button->Clicks.AddListener([ref] {
        if (auto* a = ref.Get()) a->LoginWithFacebook();
    });
    alert->LoginAlert = prompt;
    alert->FacebookButton = button->GetButton();
    alert->FBLoginButtonText = caption;
    // Network Error and Login Error share one position, so showing both at once would draw one
    // text over the other.
    Text* offline = B::MakeLabel(prompt, "Network Error", "No internet connection", 28, {-150, -64}, {540, 40}, UiTheme::Red,
                                 TextAnchor::MiddleLeft, FontStyle::Regular);
    offline->raycastTarget = false;
    alert->NetworkError = &offline->GetGameObject();
    Text* failed = B::MakeLabel(prompt, "Login Error", "Connecting did not work, try again", 28, {-150, -64}, {540, 40}, UiTheme::Red,
                                TextAnchor::MiddleLeft, FontStyle::Regular);
    failed->raycastTarget = false;
    alert->LoginError = &failed->GetGameObject();
}
}  // namespace

// Places the row at {0, 0} because the layout group on the list arranges it; under a parent
// without one, the rows would lie on top of each other. The returned Text reads "0" until its
// holder writes a figure. The tint colours only the plate behind the icon.
Text* ProfileTabBuilder::AddStatRow(GameObject* list, const std::string& name, const std::string& caption, SpritePtr icon, Color tint) {
    GameObject* row = B::MakeNode(list, name, {0, 0}, {RowWidth, RowHeight});
    B::AddImage(row, UiTheme::Pill(), Color(1, 1, 1, 0.94f), false);
    // Across the 900 wide row the plate covers x -426 to -350, the caption -330 to 170 and the
    // figure 180 to 420. Only 10 units part the caption from the figure, so widening one means
    // narrowing the other.
    Image* disc = B::MakeImage(row, "Icon Plate", UiTheme::Circle(), {-RowWidth / 2 + 62, 0}, {76, 76}, tint);
    disc->raycastTarget = false;
    B::MakeImage(&disc->GetGameObject(), "Icon", std::move(icon), {0, 0}, {46, 46})->raycastTarget = false;
    Text* label = B::MakeLabel(row, "Caption", caption, 38, {-RowWidth / 2 + 120 + 250, 0}, {500, 70}, UiTheme::Ink,
                               TextAnchor::MiddleLeft, FontStyle::Regular);
    label->raycastTarget = false;
    Text* value = B::MakeLabel(row, "Value", "0", 46, {RowWidth / 2 - 150, 0}, {240, 70}, UiTheme::Ink, TextAnchor::MiddleRight);
    value->raycastTarget = false;
    // Stays on one line: the box is 70 high, with no room for a second line at size 46.
    value->wrap = false;
    return value;
}

// Returns the ProfileUI, which sits on content itself and not on the card, so content must not be
// null. Calling this twice on one node would build the widgets twice.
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
    // The field lies over the name label, and the editor gets both. Its right edge, 50 + 280 =
    // 330, meets the left edge of the edit button, 385 - 55 = 330, so widening either makes them
    // overlap.
    InputField* input = B::MakeInputField(card, "Name Input", "Your name", {50, -5}, {560, 100}, 30);
    Text* error = B::MakeLabel(card, "Name Error", "", 28, {70, -90}, {600, 50}, UiTheme::Red, TextAnchor::MiddleLeft, FontStyle::Regular);
    error->raycastTarget = false;

    // The player's experience, small in the card's top corner.
    GameObject* xpNode = B::MakeNode(card, "XP", {320, 100}, {220, 48});
    B::MakeImage(xpNode, "Icon", UiTheme::Star(), {-62, 0}, {44, 44})->raycastTarget = false;
    Text* xpCount = B::MakeLabel(xpNode, "Count", "0", 40, {-16, 0}, {80, 48}, UiTheme::Ink, TextAnchor::MiddleRight);
    xpCount->raycastTarget = false;
    xpCount->wrap = false;
    B::MakeLabel(xpNode, "Unit", "XP", 30, {68, 0}, {60, 48}, UiTheme::Muted, TextAnchor::MiddleLeft)->raycastTarget = false;
    xpNode->AddComponent<UI::PlayerXpUI>()->CountText = xpCount;

    auto* editor = card->AddComponent<UI::PlayerNameEditHandler>();
    // Made without a picture, and its own "Icon" child is switched off below, because two stacked
    // pictures for edit and save take its place.
    LudoButton* toggle =
        UI::WidgetBuilder::MakeIconButton(card, "Edit Name", nullptr, {385, -5}, {110, 110}, UiTheme::Blue, Enums::LudoButtonAnimation::IconScale);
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
    // One button serves for editing and saving: each tap calls ToggleEdit, and the editor holds
    // both pictures.
    toggle->Clicks.AddListener([editorRef] {
        if (auto* e = editorRef.Get()) e->ToggleEdit();
    });

    Text* title = B::MakeLabel(content, "Statistics Title", "STATISTICS", 40, {0, 340}, {900, 60}, Color(1, 1, 1, 0.9f));
    title->raycastTarget = false;

    // The list runs from y 300 down to -580, and its rows start at the top. Eight rows of 104 take
    // 832 of the 880, which leaves 48 for all the spacing; a ninth would need 936 and reach into
    // the Facebook card, whose top edge is at -650 + 95 = -555.
    GameObject* list = B::MakeNode(content, "Statistics", {0, -140}, {RowWidth, 880});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    auto* profile = content->AddComponent<UI::ProfileUI>();
    profile->StatsLayout = layout;
    profile->TotalEarningsText = AddStatRow(list, "Total Earnings", "Coins earned", UiTheme::Coin(), UiTheme::Yellow);
    profile->GameWinsText = AddStatRow(list, "Game Wins", "Games you won", MenuArt::TrophyIcon(), UiTheme::Orange);
    profile->WinPercentageText = AddStatRow(list, "Win Percentage", "Win rate", UiTheme::Star(), UiTheme::Green);
    profile->WinStreakText = AddStatRow(list, "Win Streak", "Wins in a row", UiTheme::Star(), UiTheme::Red);
    profile->Player2WinsText = AddStatRow(list, "Player 2 Wins", "Lost to player 2", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->Player3WinsText = AddStatRow(list, "Player 3 Wins", "Lost to player 3", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->Player4WinsText = AddStatRow(list, "Player 4 Wins", "Lost to player 4", MenuArt::ProfileIcon(), UiTheme::Blue);
    profile->PawnCapturesText = AddStatRow(list, "Pawn Captures", "Pieces captured", MenuArt::CaptureIcon(), UiTheme::Purple);
    FacebookCard(content);

    // Every roll of the player's, by face, and whether the die looks fair: a popup of its own,
    // opened from beside the statistics' title.
    Ref<Popup> dice(DicePanelBuilder::BuildLifetimePopup());
    // The button stands at x 155 to 445, inside the title's 900 wide box; the title has
    // raycastTarget off, so it takes no taps from the button.
    LudoButton* diceButton =
        UI::WidgetBuilder::MakeLudoButton(content, "Dice Stats", "YOUR DICE", {300, 340}, {290, 110}, UiTheme::Purple);
    diceButton->Clicks.AddListener([dice] {
        if (Popup* p = dice.Get()) p->Open();
    });
    return profile;
}

}  // namespace Kestrune
