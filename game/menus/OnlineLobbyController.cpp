/*
 * Runs the online lobby screen on top of the shared OnlineLink. Start connects, and each Update
 * takes what the link has queued, either a status or a server message, and passes it to the method
 * that changes the page. Once sent, create, join, fill and start requests leave the page alone
 * until the server answers. m_InRoom is set by a RoomUpdate and keeps a later Ready status from
 * replacing the room page.
 */
#include "game/menus/OnlineLobbyController.h"

#include "engine/core/GameObject.h"
#include "game/backend/ClientApiTransport.h"
#include "game/common/Constants.h"
#include "game/navigation/SceneLoader.h"
#include "game/online/OnlineAddress.h"
#include "game/online/OnlineInvite.h"
#include "game/widgets/Popup.h"
#include "online/EnumNames.h"
#include "online/RoomCode.h"
#include "platform/LinkOpener.h"
#include "platform/NetworkState.h"

namespace Kestrune::Controllers {

using OnlinePlay::OnlineLink;
using Status = OnlineLink::Status;

namespace {

// Merges several lambdas into one callable, so std::visit can pick the handler by the type the
// variant holds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// The deduction guide lets Overloaded be built from lambdas, whose types cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// What the server's refusal codes mean to a player.
std::string Explain(const std::string& code) {
    if (code == "no_such_room") return "There is no room with that code.";
    if (code == "room_full") return "That room is full.";
    if (code == "not_host") return "Only the room's host can do that.";
    if (code == "too_few_players") return "At least two people must be in the room.";
    if (code == "too_many_rooms") return "You already have two rooms open.";
    if (code == "not_enough_coins") return "You need more coins for the entry fee.";
    if (code == "rate_limited") return "Slow down a little and try again.";
    // A code not listed above still gives the player a message.
    return "That did not work. Try again.";
}

// A reference that resolves to null is skipped, here and in SetActive, so a label or button may be
// left unset.
void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->text = value;
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

std::string OnlineLobbyController::RoomLinkFor(const std::string& code) {
#ifdef __EMSCRIPTEN__
    // The page is served by the backend itself, so its address opens the game.
    return PlayFab::ClientApiTransport::BaseUrl() + "/?room=" + code;
#else
    (void)code;
    return "";
#endif
}

void OnlineLobbyController::Start() { Connect(); }

void OnlineLobbyController::Connect() {
    if (!PlayFab::ClientApiTransport::IsClientLoggedIn()) {
        ShowMessage("Sign in first", "Online play needs your account. Sign in from the start screen, then come back.",
                    false);
        return;
    }
    const std::string& base = PlayFab::ClientApiTransport::BaseUrl();
    // A loopback server can be reached without a network, so the interface check does not apply to
    // it.
    if (!Platform::NetworkState::IsLoopbackAddress(base) && !Platform::NetworkState::HasNonLoopbackInterfaceUpCached()) {
        ShowMessage("No network", "Connect to the internet to play online.", true);
        return;
    }
    const std::string url = OnlinePlay::OnlineAddress::Current();
    OnlineLink& link = OnlineLink::Current();
    link.Connect(url, PlayFab::ClientApiTransport::SessionTicket());
    // The shared link can already be Ready here, so its status is acted on at once instead of
    // waiting for an update from Poll.
    if (link.GetStatus() == Status::Ready) {
        OnStatus(Status::Ready);
    } else {
        ShowMessage("Connecting", "Reaching the online service...", false);
    }
}

void OnlineLobbyController::Update() {
    for (const auto& update : OnlineLink::Current().Poll()) Handle(update);
}

void OnlineLobbyController::Handle(const OnlineLink::Update& update) {
    std::visit(Overloaded{[this](const Online::ServerMessage& m) { Handle(m); },
                          [this](Status s) { OnStatus(s); }},
               update);
}

void OnlineLobbyController::OnStatus(Status status) {
    switch (status) {
        case Status::Ready:
            if (!m_InRoom) ShowPage(Page::Choices);
            // A waiting invite becomes a join request as soon as the link is ready; the room page
            // follows with the server's RoomUpdate.
            if (auto code = OnlinePlay::OnlineInvite::Take()) Send(Online::JoinRequest{*code});
            break;
        case Status::Unreachable:
            // With the room given up here, the next Ready leads to the choices page.
            m_InRoom = false;
            ShowMessage("Cannot connect", "The online service cannot be reached. Check your network and try again.", true);
            break;
        case Status::Connecting:
            ShowMessage("Connecting", "Reaching the online service...", false);
            break;
        // The text for a refusal comes with the Refused message, which knows the reason, so the
        // status changes nothing.
        case Status::Refused:
        case Status::Idle:
            break;
    }
}

void OnlineLobbyController::Handle(const Online::ServerMessage& message) {
    // Message types without a handler of their own fall to the generic lambda and are ignored. The
    // typed lambdas win over it because overload resolution prefers a non-template on an equal
    // match.
    std::visit(Overloaded{
                   [this](const Online::Refused& r) {
                       if (r.Reason == "update_required") {
                           ShowMessage("Update needed", "This version cannot play online any more.", false);
                           if (Popup* p = UpdatePopup.Get()) p->Open();
                       } else {
                           ShowMessage("Cannot play online", "The online service did not accept your account. Sign in again.",
                                       false);
                       }
                   },
                   [this](const Online::RoomUpdate& room) { ShowRoom(room); },
                   [this](const Online::ErrorReply& error) { ShowError(error); },
                   // Each seat gets the commitment as it is seated: the room stays on screen.
                   [this](const Online::Commit&) {
                       if (!m_InRoom) ShowMessage("Starting", "The match is about to start...", false);
                   },
                   [this](const Online::MatchStart&) {
                       m_InRoom = false;
                       ShowMessage("Match on", "Your online match is being played.", false);
                   },
                   [this](const Online::MatchEnd& end) { ShowEnd(end); },
                   [](const auto&) {},
               },
               message);
}

void OnlineLobbyController::ShowPage(Page page) {
    m_Page = page;
    // The event repeats the labels' texts, so ShowMessage has to fill them before it calls this.
    // If either label is missing, both strings go out empty.
    const bool message = page == Page::Message && MessageTitle.Get() && MessageText.Get();
    PageShown.Raise(page, message ? MessageTitle->text : "", message ? MessageText->text : "");
    SetActive(MessagePage, page == Page::Message);
    SetActive(ChoicesPage, page == Page::Choices);
    SetActive(RoomPage, page == Page::Room);
}

void OnlineLobbyController::ShowMessage(const std::string& title, const std::string& text, bool retry, bool cancel) {
    SetText(MessageTitle, title);
    SetText(MessageText, text);
    SetActive(RetryButton, retry);
    SetActive(CancelButton, cancel);
    ShowPage(Page::Message);
}

void OnlineLobbyController::ShowRoom(const Online::RoomUpdate& room) {
    // Kept for FillSeat, which needs the seat count to turn a row into a seat.
    m_Room = room;
    m_InRoom = true;
    // A room without a code is a quick match: it has no link, no host controls and no bot buttons.
    const bool quick = room.Code.empty();
    int people = 0;
    for (const auto& p : room.Players)
        if (!p.Bot) ++people;
    // Until a quick match is full the waiting message stands in for the room page. Bots are not
    // counted: with 4 seats, two people and a bot it reads "2 of 4". m_InRoom is already true by
    // then.
    if (quick && people < room.Seats) {
        RoomShown.Raise(room);
        ShowMessage("Quick match", "Looking for players... " + std::to_string(people) + " of " + std::to_string(room.Seats),
                    false, true);
        return;
    }
    SetText(RoomTitle, quick ? "QUICK MATCH" : room.Mode == Rules::GameMode::Battle ? "BATTLE ROOM" : "CLASSIC ROOM");
    SetText(RoomCode, room.Code);
    SetText(RoomLink, quick ? "" : RoomLinkFor(room.Code));
    SetText(RoomHint, room.Host ? (people >= 2 ? "Start when everyone is in." : "Share the code. Start needs two people.")
                                : "Waiting for the host to start.");
    // Seats in the room's order, the empty ones last-filled by the host's bots.
    for (size_t row = 0; row < Seats.size(); ++row) {
        const SeatRow& r = Seats[row];
        const bool exists = static_cast<int>(row) < room.Seats;
        SetActive(r.Row, exists);
        if (!exists) continue;
        // Two players use seats 0 and 2, so rows 0 and 1 map to those; in larger rooms row and
        // seat are equal. FillSeat repeats this mapping and the two must agree.
        const int seat = room.Seats == 2 ? static_cast<int>(row) * 2 : static_cast<int>(row);
        const Online::SeatInfo* who = nullptr;
        for (const auto& p : room.Players)
            if (p.Seat == seat) who = &p;
        SetText(r.Name, who ? who->Name : "Empty seat");
        // The order of the tests decides the label: a bot shows its level, the player's own row
        // says "You" whatever its connection, and only other people are "Ready" or "Away".
        SetText(r.Detail, !who ? "" : who->Bot ? std::string(Online::EnumNames::Of(*who->Bot)) + " bot"
                                   : who->Seat == room.You ? "You" : who->Connected ? "Ready" : "Away");
        if (Engine::Image* face = r.Face.Get()) {
            face->GetGameObject().SetActive(who != nullptr);
            // Without a FaceFor the image keeps the sprite it has.
            if (who && FaceFor) face->sprite = FaceFor(who->Avatar);
        }
        SetActive(r.AddBot, room.Host && !who && !quick);
    }
    SetActive(StartButton, room.Host && !quick);
    // Bots count here, unlike in people above: two people and two bots fill a room of four and the
    // level row goes away.
    SetActive(BotLevelRow, room.Host && !quick && static_cast<int>(room.Players.size()) < room.Seats);
    ShowPage(Page::Room);
    RoomShown.Raise(room);
}

void OnlineLobbyController::ShowEnd(const Online::MatchEnd& end) {
    const OnlinePlay::OnlineMatchClient& match = OnlineLink::Current().Match();
    // Without a started match -1 is used, which is no seat, so the message carries no placing.
    const int you = match.Started() ? match.Started()->You : -1;
    static const char* const places[] = {"first", "second", "third", "fourth"};
    std::string place;
    // The index in Ranking is the placing: with seats 2, 0 and you in seat 0, the text is "You
    // came second of 2." The bound of 4 matches the words in places.
    for (size_t i = 0; i < end.Ranking.size() && i < 4; ++i)
        if (end.Ranking[i] == you) place = std::string("You came ") + places[i] + " of " + std::to_string(end.Ranking.size()) + ". ";
    ShowMessage("Match over", place + match.DiceVerdict(), false);
}

void OnlineLobbyController::ShowError(const Online::ErrorReply& error) {
    // An error that arrives during a wait outside a room returns the player to the choices, where
    // ChoiceError can be read. In a room the page stays and RoomHint shows the text until the next
    // RoomUpdate rewrites it.
    if (m_Page == Page::Message && !m_InRoom) ShowPage(Page::Choices);
    SetText(ChoiceError, Explain(error.Code));
    SetText(RoomHint, Explain(error.Code));
}

void OnlineLobbyController::Send(const Online::ClientMessage& message) {
    if (!OnlineLink::Current().Send(message))
        ShowMessage("Connecting", "Reaching the online service...", false);
}

void OnlineLobbyController::QuickMatch() {
    SetText(ChoiceError, "");
    Send(Online::QuickRequest{QuickSeats, QuickMode});
    // The waiting page with its Cancel button goes up at once, before the server has reported any
    // players.
    ShowMessage("Quick match", "Looking for players...", false, true);
}

void OnlineLobbyController::CreateRoom() {
    SetText(ChoiceError, "");
    Send(Online::CreateRequest{RoomSeats, RoomMode});
}

void OnlineLobbyController::JoinRoom() {
    const std::string typed = CodeField.Get() ? CodeField->GetText() : "";
    // What Parse returns is sent, not the typed text, and input it rejects never leaves the
    // device. A missing field counts as empty input.
    const auto code = Online::RoomCode::Parse(typed);
    if (!code) {
        SetText(ChoiceError, "A room code has six letters and digits, like KX7P2M.");
        return;
    }
    SetText(ChoiceError, "");
    Send(Online::JoinRequest{*code});
}

void OnlineLobbyController::FillSeat(int row) {
    // Uses the last room received: row 1 is seat 2 in a room for two and seat 1 in a larger one.
    const int seat = m_Room.Seats == 2 ? row * 2 : row;
    Send(Online::FillRequest{seat, FillLevel});
}

void OnlineLobbyController::StartMatch() { Send(Online::StartRequest{}); }

void OnlineLobbyController::LeaveRoom() {
    Send(Online::LeaveRequest{});
    // Leaving does not wait for an answer; the flag is cleared here so that a later Ready may show
    // the choices.
    m_InRoom = false;
    ShowPage(Page::Choices);
}

void OnlineLobbyController::Retry() {
    // The old connection is dropped first, so Connect does not carry on with the one that failed.
    OnlineLink::Current().Disconnect();
    Connect();
}

void OnlineLobbyController::Back() {
    // Goes to the link directly, so a failed send does not put up the Connecting page on a screen
    // that is being left.
    if (m_InRoom) OnlineLink::Current().Send(Online::LeaveRequest{});
    SceneLoader::Load(SceneLoader::Scene::Start);
}

void OnlineLobbyController::OpenStore() { Platform::LinkOpener::Open(Constants::PlayStoreUrl()); }

}  // namespace Kestrune::Controllers
