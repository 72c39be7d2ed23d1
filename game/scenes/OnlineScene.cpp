/*
 * Builds the online lobby's screen and binds it to one OnlineLobbyController. Build makes three
 * pages of the same size in the same place, for choices, room and message, and each page's builder
 * stores the widgets the controller must reach in the controller's fields. Taps go the other way:
 * Wire ties a button to a controller method, while option rows write the chosen value straight
 * into a controller field. The controller therefore has to exist before any page is built.
 */
#include "game/scenes/OnlineScene.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiTheme.h"
#include "game/audio/GameSounds.h"
#include "game/menus/OnlineLobbyController.h"
#include "game/scenes/MatchArt.h"
#include "game/scenes/SceneAudioBuilder.h"
#include "game/scenes/WalletDisplayBuilder.h"
#include "game/widgets/LudoButton.h"
#include "game/widgets/NetworkChecker.h"
#include "game/widgets/Popup.h"
#include "game/widgets/SelectableButtons.h"
#include "game/widgets/WidgetArt.h"
#include "game/widgets/WidgetBuilder.h"

namespace Kestrune {

using namespace Engine;
using B = UiBuilder;
using Controllers::OnlineLobbyController;
using UI::WidgetBuilder;
using Lobby = OnlineLobbyController;

namespace {

using Action = void (Lobby::*)();

// Returns the button it was given, so a caller can make it, wire it and take its game object in
// one expression, as BuildRoom does for Start.
LudoButton* Wire(LudoButton* button, Lobby* lobby, Action action) {
    Ref<Lobby> ref(lobby);
    button->Clicks.AddListener([ref, action] {
        if (Lobby* l = ref.Get()) (l->*action)();
    });
    return button;
}

// Holds a function and not a method pointer, because choosing here assigns a field of the lobby.
struct Option {
    const char* label;
    std::function<void(Lobby&)> choose;
};

// A caption on the left and a row of options on the right, a highlight sliding under the chosen.
void OptionRow(GameObject* parent, const char* caption, float y, const std::vector<Option>& options, Lobby* lobby) {
    B::MakeLabel(parent, std::string(caption) + " Caption", caption, 34, {-300, y}, {240, 60}, UiTheme::Muted,
                 TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    const float width = 560, h = 104;
    // Two options on 560 get 280 each, centred at -140 and 140; three get about 187 each, centred
    // near -187, 0 and 187.
    const float step = width / static_cast<float>(options.size());
    // The node is named after the caption, and BuildRoom finds the bots' row by that name.
    GameObject* row = B::MakeNode(parent, caption, {150, y}, {width, h});
    B::MakeImage(row, "Track", UiTheme::Pill(), {0, 0}, {width + 16, h + 16}, Color(0.15f, 0.18f, 0.35f, 0.1f))
        ->raycastTarget = false;
    Image* highlight = B::MakeImage(row, "Highlighter", UiTheme::Pill(), {0, 0}, {step - 8, h}, UiTheme::Yellow);
    highlight->raycastTarget = false;
    auto* group = row->AddComponent<UI::SelectableButtons>();
    Ref<Lobby> ref(lobby);
    for (size_t i = 0; i < options.size(); ++i) {
        Vec2 at{-width / 2 + step * (static_cast<float>(i) + 0.5f), 0};
        Button* b = B::MakeButton(row, options[i].label, "", at, {step - 8, h}, Color::Clear());
        b->transition = Selectable::Transition::None;
        // Three or more options leave narrower slots, hence the smaller 36 type.
        Text* t = B::MakeLabel(&b->GetGameObject(), "Label", options[i].label, options.size() > 2 ? 36 : 40, {0, 0}, {step - 16, h - 16}, UiTheme::Ink);
        t->raycastTarget = false;
        t->wrap = false;
        // The function is copied, since the options list is usually a temporary that ends with the
        // call that built the row.
        b->onClick.AddListener([ref, choose = options[i].choose] {
            if (Lobby* l = ref.Get()) choose(*l);
        });
        group->Buttons.push_back(b);
    }
    group->Highlighter = &highlight->GetGameObject();
    // Only places the highlight: no choose function runs and the lobby is not read. The lobby
    // field's starting value must therefore match the first option, or the row shows one thing and
    // the lobby uses another.
    group->ActiveIndex = 0;
}

// The heading is placed from the card's top edge, at 220 on a card 600 high and at 680 on one of
// 1520. Its node name matters: BuildRoom and BuildMessage fetch the label as "Title" to give it to
// the lobby.
GameObject* Card(GameObject* parent, const char* name, const char* title, Vec2 at, Vec2 size) {
    GameObject* card = B::MakeNode(parent, name, at, size);
    B::AddImage(card, UiTheme::Panel(), Color::White(), false);
    B::MakeLabel(card, "Title", title, 50, {0, size.y / 2 - 80}, {size.x - 80, 70}, UiTheme::Ink)->raycastTarget = false;
    return card;
}

// Takes a pointer to a member, so quick match and friends' rooms share the same two options while
// each writes its own field.
std::vector<Option> ModeOptions(Rules::GameMode Lobby::*field) {
    return {{"Classic", [field](Lobby& l) { l.*field = Rules::GameMode::Classic; }},
            {"Battle", [field](Lobby& l) { l.*field = Rules::GameMode::Battle; }}};
}

// The two cards are placed by hand: the upper one ends at 470 - 300 = 170 and the lower one begins
// at -300 + 430 = 130, leaving 40 between them. Changing one height means moving the other card
// too.
void BuildChoices(GameObject* page, Lobby* lobby) {
    GameObject* quick = Card(page, "Quick Match", "QUICK MATCH", {0, 470}, {960, 600});
    // Quick match offers 2 or 4 seats only; three seats can be chosen just for a room.
    OptionRow(quick, "PLAYERS", 110, {{"2", [](Lobby& l) { l.QuickSeats = 2; }}, {"4", [](Lobby& l) { l.QuickSeats = 4; }}},
              lobby);
    OptionRow(quick, "MODE", -20, ModeOptions(&Lobby::QuickMode), lobby);
    Wire(WidgetBuilder::MakeLudoButton(quick, "Find Match", "FIND MATCH", {0, -185}, {640, 140}, UiTheme::Green), lobby,
         &Lobby::QuickMatch);

    GameObject* friends = Card(page, "Friends", "PLAY WITH FRIENDS", {0, -300}, {960, 860});
    OptionRow(friends, "PLAYERS", 240,
              {{"2", [](Lobby& l) { l.RoomSeats = 2; }},
               {"3", [](Lobby& l) { l.RoomSeats = 3; }},
               {"4", [](Lobby& l) { l.RoomSeats = 4; }}},
              lobby);
    OptionRow(friends, "MODE", 110, ModeOptions(&Lobby::RoomMode), lobby);
    Wire(WidgetBuilder::MakeLudoButton(friends, "Create Room", "CREATE ROOM", {0, -40}, {640, 140}, UiTheme::Blue), lobby,
         &Lobby::CreateRoom);
    B::MakeImage(friends, "Divider", nullptr, {0, -150}, {820, 4}, Color(0.15f, 0.18f, 0.35f, 0.1f))->raycastTarget = false;
    InputField* code = B::MakeInputField(friends, "Room Code", "ROOM CODE", {-150, -270}, {500, 130}, 6);
    // The lobby keeps the field itself, as the Join button passes no text along.
    lobby->CodeField = code;
    Wire(WidgetBuilder::MakeLudoButton(friends, "Join Room", "JOIN", {270, -270}, {280, 130}, UiTheme::Purple), lobby,
         &Lobby::JoinRoom);
    Text* error = B::MakeLabel(friends, "Error", "", 32, {0, -375}, {860, 60}, UiTheme::Red, TextAnchor::MiddleCenter,
                               FontStyle::Regular);
    error->raycastTarget = false;
    // Empty at first; the label stays in place under the Join row so that the lobby can put an
    // error there.
    lobby->ChoiceError = error;
}

void BuildSeatRow(GameObject* card, Lobby* lobby, int index, float y) {
    // A reference into the lobby's own array, so the assignments below fill the lobby's row
    // directly. Seats must already have an entry for this index, because the access is unchecked.
    Lobby::SeatRow& row = lobby->Seats[static_cast<size_t>(index)];
    // Indexes count from 0 and node names from 1: index 0 is "Seat 1".
    GameObject* node = B::MakeNode(card, "Seat " + std::to_string(index + 1), {0, y}, {860, 140});
    B::AddImage(node, UiTheme::Pill(), Color(0.15f, 0.18f, 0.35f, 0.06f), false);
    row.Row = node;
    // The seat's index picks the face the row starts with, before any player's avatar is known.
    row.Face = B::MakeImage(node, "Face", MatchArt::AvatarFace(index), {-350, 0}, {112, 112});
    row.Face->raycastTarget = false;
    row.Name = B::MakeLabel(node, "Name", "Empty seat", 40, {-40, 20}, {460, 56}, UiTheme::Ink, TextAnchor::MiddleLeft);
    row.Name->raycastTarget = false;
    row.Detail = B::MakeLabel(node, "Detail", "", 30, {-40, -30}, {460, 44}, UiTheme::Muted, TextAnchor::MiddleLeft,
                              FontStyle::Regular);
    row.Detail->raycastTarget = false;
    LudoButton* add = WidgetBuilder::MakeLudoButton(node, "Add Bot", "ADD BOT", {300, 0}, {230, 100}, UiTheme::Orange);
    Ref<Lobby> ref(lobby);
    // Captures the index by value, so each button fills its own seat, counted from 0 as in Seats.
    add->Clicks.AddListener([ref, index] {
        if (Lobby* l = ref.Get()) l->FillSeat(index);
    });
    row.AddBot = &add->GetGameObject();
}

void BuildRoom(GameObject* page, Lobby* lobby) {
    GameObject* card = Card(page, "Room", "ROOM", {0, -20}, {960, 1520});
    lobby->RoomTitle = card->FindChild("Title")->GetComponent<Text>();
    B::MakeLabel(card, "Code Caption", "ROOM CODE", 32, {0, 580}, {600, 50}, UiTheme::Muted)->raycastTarget = false;
    lobby->RoomCode = B::MakeLabel(card, "Code", "", 110, {0, 490}, {800, 130}, UiTheme::Purple);
    lobby->RoomCode->raycastTarget = false;
    lobby->RoomCode->wrap = false;
    lobby->RoomLink = B::MakeLabel(card, "Link", "", 28, {0, 410}, {880, 44}, UiTheme::Blue, TextAnchor::MiddleCenter,
                                   FontStyle::Regular);
    lobby->RoomLink->raycastTarget = false;
    // Rows of 140 at a spacing of 160 stand at 280, 120, -40 and -200, with 20 between neighbours.
    for (int i = 0; i < 4; ++i) BuildSeatRow(card, lobby, i, 280 - 160 * static_cast<float>(i));
    // Caption and options share this node, so the lobby can treat the whole row as one object
    // through BotLevelRow.
    GameObject* level = B::MakeNode(card, "Bot Level", {0, -370}, {900, 120});
    OptionRow(level, "BOTS",  0,
              {{"Easy", [](Lobby& l) { l.FillLevel = Rules::BotLevel::Easy; }},
               {"Normal", [](Lobby& l) { l.FillLevel = Rules::BotLevel::Normal; }},
               {"Hard", [](Lobby& l) { l.FillLevel = Rules::BotLevel::Hard; }}},
              lobby);
    // Moves the highlight from the first option to Normal. As FillLevel is not written here, its
    // starting value has to be Normal for the two to agree.
    level->FindChild("BOTS")->GetComponent<UI::SelectableButtons>()->ActiveIndex = 1;
    lobby->BotLevelRow = level;
    lobby->RoomHint = B::MakeLabel(card, "Hint", "", 34, {0, -480}, {860, 60}, UiTheme::Muted, TextAnchor::MiddleCenter,
                                   FontStyle::Regular);
    lobby->RoomHint->raycastTarget = false;
    lobby->StartButton =
        &Wire(WidgetBuilder::MakeLudoButton(card, "Start Match", "START", {-200, -620}, {400, 140}, UiTheme::Green), lobby,
              &Lobby::StartMatch)
             ->GetGameObject();
    Wire(WidgetBuilder::MakeLudoButton(card, "Leave Room", "LEAVE", {230, -620}, {340, 140}, UiTheme::Red), lobby,
         &Lobby::LeaveRoom);
}

// The title and text start empty and are kept in the lobby, so one page can serve for different
// messages.
void BuildMessage(GameObject* page, Lobby* lobby) {
    GameObject* card = Card(page, "Message", "", {0, 40}, {900, 760});
    lobby->MessageTitle = card->FindChild("Title")->GetComponent<Text>();
    lobby->MessageText = B::MakeLabel(card, "Text", "", 40, {0, 120}, {760, 220}, UiTheme::Muted, TextAnchor::MiddleCenter,
                                      FontStyle::Regular);
    lobby->MessageText->raycastTarget = false;
    lobby->RetryButton =
        &Wire(WidgetBuilder::MakeLudoButton(card, "Retry", "TRY AGAIN", {0, -110}, {560, 130}, UiTheme::Green), lobby,
              &Lobby::Retry)
             ->GetGameObject();
    // Lies exactly where Retry does, so only one of the two should be active at a time; the lobby
    // holds both for that reason. It runs the same LeaveRoom as the room page's Leave button.
    lobby->CancelButton =
        &Wire(WidgetBuilder::MakeLudoButton(card, "Cancel", "CANCEL", {0, -110}, {560, 130}, UiTheme::Red), lobby,
              &Lobby::LeaveRoom)
             ->GetGameObject();
    Wire(WidgetBuilder::MakeLudoButton(card, "Back", "BACK", {0, -270}, {560, 120}, UiTheme::Blue), lobby, &Lobby::Back);
}

// Returns the popup without opening it; Build stores it in the lobby field of the same name.
Popup* UpdatePopup(Lobby* lobby) {
    Popup* popup = WidgetBuilder::MakePopup("Update Required Popup", "Update Available", {900, 760}, 60);
    GameObject* body = popup->Content->FindChild("Body");
    B::MakeLabel(body, "Message", "Online play needs the new version of Kestrune from the store.", 42, {0, 90}, {740, 200},
                 UiTheme::Muted, TextAnchor::MiddleCenter, FontStyle::Regular)
        ->raycastTarget = false;
    Wire(WidgetBuilder::MakeLudoButton(body, "Update Button", "UPDATE", {0, -130}, {600, 130}, UiTheme::Green), lobby,
         &Lobby::OpenStore);
    return popup;
}

}  // namespace

// Hands over a function under the scene's name, so registering builds nothing yet.
void OnlineScene::Register(Runtime& engine) {
    engine.RegisterScene(Name, [] { Build(); });
}

void OnlineScene::Build() {
    GameObject* canvas = B::MakeCanvas("Online Canvas");
    B::MakeFill(canvas, "Background", UiTheme::Background(), Color::White())->raycastTarget = false;
    // Comes before the pages, because their builders write into it and their listeners refer to
    // it.
    auto* lobby = canvas->AddComponent<Lobby>();

    GameObject* top = B::MakeNode(canvas, "Top Bar", {0, 880}, {1080, 150});
    LudoButton* back = WidgetBuilder::MakeIconButton(top, "Back Button", UI::WidgetArt::Arrow(), {-450, 0}, {120, 120}, UiTheme::Blue);
    // Half a turn makes the shared arrow picture point the opposite way, for going back.
    back->GetGameObject().FindChild("Icon")->GetTransform().SetLocalRotation(Quat::Euler({0, 0, 180}));
    Wire(back, lobby, &Lobby::Back);
    Text* title = B::MakeLabel(top, "Title", "PLAY ONLINE", 56, {-120, 0}, {500, 90}, Color::White());
    title->raycastTarget = false;
    title->wrap = false;
    WalletDisplayBuilder::MakeCoins(top, {330, 0});

    GameObject* choices = B::MakeNode(canvas, "Choices", {0, 0}, {1080, 1920});
    BuildChoices(choices, lobby);
    lobby->ChoicesPage = choices;
    GameObject* room = B::MakeNode(canvas, "Room Page", {0, 0}, {1080, 1920});
    BuildRoom(room, lobby);
    lobby->RoomPage = room;
    GameObject* message = B::MakeNode(canvas, "Message Page", {0, 0}, {1080, 1920});
    BuildMessage(message, lobby);
    lobby->MessagePage = message;
    // Choices and room are switched off once their widgets are bound. The message page stays on,
    // so it is the one page active when Build ends.
    choices->SetActive(false);
    room->SetActive(false);
    lobby->UpdatePopup = UpdatePopup(lobby);
    // Online play needs the network: without it the overlay says so, and Close goes back to the
    // start screen, where offline play goes on.
    NetworkChecker* checker = WidgetBuilder::MakeNetworkChecker(90, true);
    Ref<Lobby> lobbyRef(lobby);
    // Closing the overlay takes the same path as the Back buttons, so leaving has one route
    // through the lobby.
    checker->Closed = [lobbyRef] {
        if (Lobby* l = lobbyRef.Get()) l->Back();
    };
    // Captures nothing, so the lobby can call it at any time after Build has returned.
    lobby->FaceFor = [](const std::string& avatar) {
        // Avatar ids are the faces' numbers; anything else still gets a steady face of its own.
        int index = 0;
        for (char c : avatar) index = index * 31 + static_cast<unsigned char>(c);
        // Ids of one to five digits are used as numbers, so "12" gives 12. The length limit keeps
        // the value at 99999 or less, which stoi can always hold. Other ids keep the sum from the
        // loop: "ab" gives 97 * 31 + 98 = 3105, and an empty id gives 0.
        if (!avatar.empty() && avatar.find_first_not_of("0123456789") == std::string::npos && avatar.size() < 6)
            index = std::stoi(avatar);
        return MatchArt::AvatarFace(index);
    };
    SceneAudioBuilder::AddMusic(Audio::GameSounds::MenuMusic());
}

}  // namespace Kestrune
