#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/navigation/BaseController.h"
#include "game/online/OnlineLink.h"

namespace Kestrune {
class Popup;
class LudoButton;
}  // namespace Kestrune

namespace Kestrune::Controllers {

// The online screen: Quick match, Create room and Join room, then the room's seats until the
// match starts. It speaks to the server through the session's OnlineLink and shows one page at
// a time: a message page (signed out, no network, connecting, looking for players, refused),
// the choices, or the room.
class OnlineLobbyController : public BaseController {
public:
    enum class Page { Message, Choices, Room };

    struct SeatRow {
        Engine::Ref<Engine::GameObject> Row;
        Engine::Ref<Engine::Image> Face;
        Engine::Ref<Engine::Text> Name;
        Engine::Ref<Engine::Text> Detail;
        Engine::Ref<Engine::GameObject> AddBot;
    };

    Engine::Ref<Engine::GameObject> MessagePage, ChoicesPage, RoomPage;
    Engine::Ref<Engine::Text> MessageTitle, MessageText;
    Engine::Ref<Engine::GameObject> RetryButton, CancelButton;
    Engine::Ref<Engine::InputField> CodeField;
    Engine::Ref<Engine::Text> ChoiceError;
    Engine::Ref<Engine::Text> RoomCode, RoomLink, RoomTitle, RoomHint;
    std::array<SeatRow, 4> Seats;
    Engine::Ref<Engine::GameObject> StartButton, BotLevelRow;
    Engine::Ref<Popup> UpdatePopup;
    // The picture of an account's avatar id (the art lives with the scenes).
    std::function<Engine::SpritePtr(const std::string& avatar)> FaceFor;

    // The choices the rows hold.
    int QuickSeats = 2;
    Rules::GameMode QuickMode = Rules::GameMode::Classic;
    int RoomSeats = 2;
    Rules::GameMode RoomMode = Rules::GameMode::Classic;
    Rules::BotLevel FillLevel = Rules::BotLevel::Normal;

    void QuickMatch();
    void CreateRoom();
    void JoinRoom();
    void FillSeat(int row);
    void StartMatch();
    void LeaveRoom();
    void Retry();
    void Back();
    void OpenStore();

    Page Showing() const { return m_Page; }
    // Heard by the trace (and tools): each page shown with its title and text, and each room update.
    static inline Engine::Event<Page, const std::string&, const std::string&> PageShown;
    static inline Engine::Event<const Online::RoomUpdate&> RoomShown;
    // The web build's link that opens the game on a room.
    static std::string RoomLinkFor(const std::string& code);

protected:
    void Start() override;
    void Update() override;

private:
    void Connect();
    void Handle(const OnlinePlay::OnlineLink::Update& update);
    void Handle(const Online::ServerMessage& message);
    void OnStatus(OnlinePlay::OnlineLink::Status status);
    void ShowMessage(const std::string& title, const std::string& text, bool retry, bool cancel = false);
    void ShowPage(Page page);
    void ShowRoom(const Online::RoomUpdate& room);
    void ShowError(const Online::ErrorReply& error);
    void ShowEnd(const Online::MatchEnd& end);
    void Send(const Online::ClientMessage& message);

    Page m_Page = Page::Message;
    Online::RoomUpdate m_Room;
    bool m_InRoom = false;
};

}  // namespace Kestrune::Controllers
