// The game's side of online play against the real backend and its online port on loopback: the
// lobby's buttons, a second player (the project's simulated seat on its own WebSocket), a match
// the server plays to its end on a fast time scale, and the dice checked by the game.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/backend/ClientApiTransport.h"
#include "game/match/GameFixture.h"
#include "game/menus/OnlineLobbyController.h"
#include "game/online/OnlineAddress.h"
#include "game/online/OnlineLink.h"
#include "game/scenes/OnlineScene.h"
#include "game/scenes/StartScene.h"
#include "game/services/Utils.h"
#include "game/widgets/Popup.h"
#include "online/ClientCodec.h"
#include "online/Protocol.h"
#include "online/ServerCodec.h"
#include "online/SimulatedSeat.h"
#include "platform/WebSocketClient.h"
#include "server/BackendServer.h"

namespace Kestrune::Testing {
namespace {

using Controllers::OnlineLobbyController;
using OnlinePlay::OnlineLink;
using OnlinePlay::OnlineMatchClient;
using Page = OnlineLobbyController::Page;

// What a guest login returns. The game's transport is given both values, while the other player
// greets the server with the Ticket alone.
struct Account {
    std::string Id, Ticket;
};

// Another person: an account of its own on the same server, played by the simulated seat.
class OtherPlayer {
public:
    OtherPlayer(const std::string& url, const std::string& ticket) : m_Socket(url), m_Seat(99) {
        // The greeting is set before the socket starts, so the Hello is there as soon as the
        // connection opens.
        m_Socket.SetGreeting(Online::ClientCodec::Encode(Online::Hello{Online::Protocol::Version, ticket}));
        m_Socket.Start();
    }
    // Passes each received message to the seat and sends back whatever it answers, which may be
    // nothing or several messages. The seat replies only while this is being called, so a test has
    // to keep calling it, as Play does.
    void Pump() {
        for (const auto& e : m_Socket.Poll()) {
            if (e.What != Platform::WebSocketClient::Event::Kind::Message) continue;
            for (const auto& reply : m_Seat.Take(Online::ServerCodec::Decode(e.Text)))
                m_Socket.Send(Online::ClientCodec::Encode(reply));
        }
    }
    // For messages the test decides on itself, such as joining a room; the seat's own answers go
    // out through Pump.
    void Send(const Online::ClientMessage& m) { m_Socket.Send(Online::ClientCodec::Encode(m)); }
    const Online::SimulatedSeat& Seat() const { return m_Seat; }

private:
    Platform::WebSocketClient m_Socket;
    Online::SimulatedSeat m_Seat;
};

class OnlineMatchThroughServerTest : public TestSupport::GameFixture {
protected:
    void SetUp() override {
        // The base comes first, because the server's database is placed in its data folder.
        GameFixture::SetUp();
        Server::ServerOptions options;
        options.DatabasePath = (m_DataDir / "backend.sqlite").string();
        options.WorkerThreads = 4;
        options.Online.Enabled = true;
        options.Online.TimeScale = 0.002;  // a whole match in moments
        m_Server = std::make_unique<Server::BackendServer>(options);
        m_Server->Start();
        // The port is asked of the server after Start, and everything on the client side is
        // pointed at it: this HTTP client, the game's transport and the online address.
        m_Http = std::make_unique<httplib::Client>("127.0.0.1", m_Server->Port());
        PlayFab::ClientApiTransport::Configure("http://127.0.0.1:" + std::to_string(m_Server->Port()), "KESTRUNE");
        OnlinePlay::OnlineAddress::Configure(m_Server->OnlineUrl());
    }
    // The fixture starts the game offline; here it has its backend on loopback.
    void OpenLobby(uint64_t seed) {
        // The load comes before the two switches, so the fixture's offline start cannot undo them.
        LoadOnNewEngine<OnlineScene, StartScene>(seed);
        Utils::ForceOffline(false);
        Utils::SetBackendIsLoopback(true);
    }
    // Takes things down from the user's end: the game stops first, then the link disconnects while
    // the server is still up, then the server stops. The base goes last, since the database lies
    // in its folder. The link and the credentials are reached through static calls and would
    // otherwise stay for the next test.
    void TearDown() override {
        StopGame();
        Utils::ForceOffline(false);
        OnlineLink::Current().Disconnect();
        PlayFab::ClientApiTransport::ForgetAllCredentials();
        m_Server->Stop();
        GameFixture::TearDown();
    }

    // Logs in by device name and creates the account if there is none. Two different names give
    // the host and the friend separate accounts.
    Account Guest(const std::string& device) {
        nlohmann::json body = {{"TitleId", "KESTRUNE"}, {"AndroidDeviceId", device}, {"CreateAccount", true}};
        auto reply = m_Http->Post("/Client/LoginWithAndroidDeviceID", body.dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200) << (reply ? reply->body : "no reply");
        auto data = nlohmann::json::parse(reply->body)["data"];
        return {data["PlayFabId"], data["SessionTicket"]};
    }

    OnlineLobbyController& Lobby() { return *m_Runner->GetEngine().FindObjectOfType<OnlineLobbyController>(); }
    void TapOn(const char* name) {
        Engine::GameObject* g = Engine::GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        Engine::Vec3 p = g->GetTransform().Position();
        Engine::Input::Get().InjectTap({p.x, p.y});
        m_Runner->Step();
    }
    // Frames of the game, the other player answering in between, until `done` (bounded).
    bool Play(const std::function<bool()>& done) {
        // The limit is on the real clock, because the server works alongside the game and not in
        // its frames. The condition is tested before the first step, so one that already holds
        // costs no frame. On a timeout the result is false, which lets the caller's assertion add
        // its own message.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            m_Runner->Step();
            // Null until a test adds a second player; until then only the game advances.
            if (m_Other) m_Other->Pump();
        }
        return true;
    }

    // Declared first and so destroyed last: the other player's socket and the HTTP client are gone
    // before the server object.
    std::unique_ptr<Server::BackendServer> m_Server;
    std::unique_ptr<httplib::Client> m_Http;
    std::unique_ptr<OtherPlayer> m_Other;
};

TEST_F(OnlineMatchThroughServerTest, ARoomFromCreateToAFinishedMatchWithADropAndTheDiceVerified) {
    const Account host = Guest("host-device"), friendAccount = Guest("friend-device");
    // Only the host's account goes to the game's transport. The friend's ticket is used by its own
    // socket.
    PlayFab::ClientApiTransport::SetCredentials(host.Id, host.Ticket);
    OpenLobby(4);
    ASSERT_TRUE(Play([&] { return Lobby().Showing() == Page::Choices; })) << Lobby().MessageTitle->text;

    TapOn("Create Room");
    // Waits for the code as well as the page, since the code is read just below and passed to the
    // friend.
    ASSERT_TRUE(Play([&] { return Lobby().Showing() == Page::Room && !Lobby().RoomCode->text.empty(); }))
        << Lobby().ChoiceError->text << " / " << Lobby().MessageTitle->text << " / " << OnlineLink::Current().Problem();
    const std::string code = Lobby().RoomCode->text;
    EXPECT_TRUE(Lobby().StartButton->ActiveSelf()) << "the host may start";

    m_Other = std::make_unique<OtherPlayer>(m_Server->OnlineUrl(), friendAccount.Ticket);
    // The friend joins only after the server has welcomed it, that is, once its Hello was
    // accepted.
    ASSERT_TRUE(Play([&] { return m_Other->Seat().Welcomed().has_value(); }));
    m_Other->Send(Online::JoinRequest{code});
    // Seat 0 is the host's, so the friend appears in seat 1.
    ASSERT_TRUE(Play([&] { return Lobby().Seats[1].Name->text != "Empty seat"; })) << "the friend never showed";
    EXPECT_EQ(Lobby().Seats[1].Detail->text, "Ready");

    TapOn("Start Match");
    // This reference is used on both sides of the drop, so the same match object has to take in
    // the events that follow it.
    OnlineMatchClient& match = OnlineLink::Current().Match();
    // Waiting for more than three events means the match has some behind it when the connection
    // goes, so coming back has something to continue from.
    ASSERT_TRUE(Play([&] { return match.GetPhase() == OnlineMatchClient::Phase::Playing && match.LastSeq() > 3; }));
    // The connection goes in the middle of the match; the link comes back and catches up.
    OnlineLink::Current().Drop();
    ASSERT_TRUE(Play([&] { return match.GetPhase() == OnlineMatchClient::Phase::Ended; })) << "at seq " << match.LastSeq();

    ASSERT_TRUE(match.Ended());
    // Events are numbered from 1, so the last number equals the count only if each was stored
    // once: with 40 as the last number, one lost event would leave 39.
    EXPECT_EQ(match.LastSeq(), static_cast<int64_t>(match.Events().size())) << "every event once, none missing";
    EXPECT_EQ(match.Ended()->Seq, match.LastSeq());
    EXPECT_EQ(match.Ended()->Ranking.size(), 2u);
    ASSERT_TRUE(match.DiceResult());
    EXPECT_TRUE(match.DiceResult()->Verified) << match.DiceResult()->Problem;
    EXPECT_NE(match.DiceVerdict().find("verified"), std::string::npos);
    // The other player receives the end on its own connection, perhaps some frames after the game
    // does, so this is waited for separately.
    ASSERT_TRUE(Play([&] { return m_Other->Seat().End().has_value(); }));
    EXPECT_EQ(m_Other->Seat().End()->Ranking, match.Ended()->Ranking) << "both saw the same result";
}

// What the server refuses at the door is shown: an old client gets the update prompt, a ticket
// the server does not know sends the player back to sign in.
TEST_F(OnlineMatchThroughServerTest, RefusalsAtTheHandshakeAreShownWithTheirWayOut) {
    struct Case {
        const char* name;
        int protocol;
        bool realTicket;
        const char* title;
        bool updatePrompt;
    };
    // Each row has one thing wrong: the first pairs a real ticket with an old protocol number, the
    // second the current protocol with an unknown ticket. The title therefore shows which check
    // refused the player.
    const Case cases[] = {
        {"an older protocol", 0, true, "Update needed", true},
        {"a ticket the server never issued", Online::Protocol::Version, false, "Cannot play online", false},
    };
    const Account player = Guest("refused-device");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ticket = c.realTicket ? player.Ticket : "not-a-ticket";
        PlayFab::ClientApiTransport::SetCredentials(player.Id, ticket);
        // Clears the link first, so the refusal from the previous row is not taken for this one's.
        OnlineLink::Current().Disconnect();
        // The test connects by itself before the lobby opens, because here it can choose the
        // protocol number. The lobby then has to show how that attempt ended.
        OnlineLink::Current().Connect(m_Server->OnlineUrl(), ticket, c.protocol);
        OpenLobby(5);
        ASSERT_TRUE(Play([&] { return Lobby().MessageTitle->text == c.title; })) << Lobby().MessageTitle->text;
        m_Runner->RunFor(0.6);  // the popup's opening
        // Checked in both rows: the prompt must open for the old protocol and stay shut for the
        // unknown ticket.
        EXPECT_EQ(Lobby().UpdatePopup->IsOpen(), c.updatePrompt);
        EXPECT_EQ(OnlineLink::Current().GetStatus(), OnlineLink::Status::Refused);
        StopGame();
    }
}

}  // namespace
}  // namespace Kestrune::Testing
