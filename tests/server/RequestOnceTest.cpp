// A changing request sent again with its X-Request-Id gets the first answer and changes nothing,
// on both stores: repeated at once, repeated after its reply was lost with the connection, and
// still refused when the id is reused for something else.
#include <string>
#include <thread>

#include "BackendFixture.h"
#include "RawConnection.h"
#include "server/RequestLedger.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class RequestOnce : public BackendFixture {
public:
    using BackendFixture::Inventory;
    using BackendFixture::LoadInitialData;

protected:
    ApiReply Send(const std::string& operation, const json& body, const std::string& ticket, const std::string& id) {
        httplib::Headers headers{{"X-Request-Id", id}};
        if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
        auto result = Client().Http().Post(("/Client/" + operation).c_str(), headers, body.dump(), "application/json");
        ApiReply reply;
        if (!result) return reply;
        reply.Status = result->status;
        reply.Body = json::parse(result->body, nullptr, false);
        return reply;
    }
};

// What one changing request does, and how a test sees whether it was done once or twice.
struct Changing {
    const char* Name;
    const char* Operation;
    json Body;
    // The player's state the request changes, read after it.
    std::function<json(RequestOnce&, const Session&)> State;
};

std::vector<Changing> ChangingRequests() {
    auto coins = [](RequestOnce& t, const Session& s) { return json(t.Inventory(s.Ticket)["VirtualCurrency"]); };
    auto items = [](RequestOnce& t, const Session& s) { return t.Inventory(s.Ticket)["Inventory"]; };
    auto data = [](RequestOnce& t, const Session& s) { return t.LoadInitialData(s.Ticket)["Data"]; };
    return {
        {"a spend", "SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 30}}, coins},
        {"a bomb used", "ConsumeItem", {{"ConsumeCount", 1}}, items},
        {"a bomb bought", "PurchaseItem", {{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 50}}, coins},
        {"user data", "UpdateUserData", {{"Data", {{"k", "v"}}}}, data},
    };
}

TEST_P(RequestOnce, ARepeatedIdGetsTheFirstAnswerAndChangesNothing) {
    for (const Changing& c : ChangingRequests()) {
        SCOPED_TRACE(c.Name);
        Session player = NewGuest();
        json body = c.Body;
        if (body.contains("ConsumeCount")) body["ItemInstanceId"] = Inventory(player.Ticket)["Inventory"][0]["ItemInstanceId"];
        ApiReply first = Send(c.Operation, body, player.Ticket, "once-1");
        ASSERT_TRUE(first.Ok()) << first.Body.dump();
        const json after = c.State(*this, player);
        ApiReply again = Send(c.Operation, body, player.Ticket, "once-1");
        EXPECT_EQ(again.Status, 200);
        EXPECT_EQ(again.Body, first.Body);
        EXPECT_EQ(c.State(*this, player), after);
    }
}

TEST_P(RequestOnce, ALoginSentAgainGivesTheSameAccountAndTicket) {
    const json body = {{"AndroidDeviceId", "login-once"}, {"CreateAccount", true}};
    ApiReply first = Send("LoginWithAndroidDeviceID", body, "", "login-1");
    ApiReply again = Send("LoginWithAndroidDeviceID", body, "", "login-1");
    ASSERT_TRUE(first.Ok()) << first.Body.dump();
    EXPECT_EQ(again.Body, first.Body);
    EXPECT_TRUE(again.Data().value("NewlyCreated", false));
    EXPECT_TRUE(Call("GetUserInventory", json::object(), again.Data()["SessionTicket"]).Ok());
}

TEST_P(RequestOnce, IdsAreTheirCallersOwnAndLastADay) {
    StopServer();
    StartServer(3 * 24 * 3600);
    Session one = NewGuest();
    Session two = NewGuest();
    const json spend = {{"VirtualCurrency", "CN"}, {"Amount", 10}};
    ASSERT_TRUE(Send("SubtractUserVirtualCurrency", spend, one.Ticket, "shared").Ok());
    // Another player's request with the same id is a request of its own.
    EXPECT_EQ(Send("SubtractUserVirtualCurrency", spend, two.Ticket, "shared").Data().value("Balance", 0), 490);
    // The same id for another request is refused and changes nothing.
    ApiReply other = Send("SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", 99}}, one.Ticket, "shared");
    EXPECT_EQ(other.Error(), "InvalidRequest");
    EXPECT_EQ(Balance(one.Ticket, "CN"), 490);
    // A new id is a new request.
    EXPECT_EQ(Send("SubtractUserVirtualCurrency", spend, one.Ticket, "next").Data().value("Balance", 0), 480);
    // Still known just before a day has passed; forgotten after it.
    AdvanceClock(RequestLedger::KeptMs - 1);
    EXPECT_EQ(Send("SubtractUserVirtualCurrency", spend, one.Ticket, "shared").Data().value("Balance", 0), 490);
    EXPECT_EQ(Balance(one.Ticket, "CN"), 480);
    AdvanceClock(1);
    EXPECT_EQ(Send("SubtractUserVirtualCurrency", spend, one.Ticket, "shared").Data().value("Balance", 0), 470);
    // Requests without an id are each applied, as before.
    EXPECT_EQ(Call("SubtractUserVirtualCurrency", spend, one.Ticket).Data().value("Balance", 0), 460);
    EXPECT_EQ(Call("SubtractUserVirtualCurrency", spend, one.Ticket).Data().value("Balance", 0), 450);
    // An id too long to be one is refused.
    EXPECT_EQ(Send("SubtractUserVirtualCurrency", spend, one.Ticket, std::string(RequestLedger::MaxIdBytes + 1, 'x')).Error(),
              "InvalidRequest");
    EXPECT_EQ(Balance(one.Ticket, "CN"), 450);
}

TEST_P(RequestOnce, ARefusedRequestKeepsNoIdAndMayBeSentAgain) {
    Session player = NewGuest();
    const json buy = {{"ItemId", "board_design_1"}, {"VirtualCurrency", "GM"}, {"Price", 100}};
    EXPECT_EQ(Send("PurchaseItem", buy, player.Ticket, "buy-1").Error(), "InsufficientFunds");
    EXPECT_EQ(Send("PurchaseItem", buy, player.Ticket, "buy-1").Error(), "InsufficientFunds");
    EXPECT_EQ(Balance(player.Ticket, "GM"), 0);
}

TEST_P(RequestOnce, AReplyLostWithItsConnectionAfterTheCommitIsAnsweredByTheRetry) {
    Session player = NewGuest();
    const json spend = {{"VirtualCurrency", "CN"}, {"Amount", 25}};
    const std::string headers = "X-Authorization: " + player.Ticket + "\r\nX-Request-Id: lost-1\r\n";
    {
        RawConnection connection(m_Server->Port());
        ASSERT_TRUE(connection.Send(RawPost("SubtractUserVirtualCurrency", spend.dump(), headers)));
        connection.Close();  // gone before the reply: the client never learns the outcome
    }
    // The server went on and committed it.
    for (int i = 0; i < 400 && Balance(player.Ticket, "CN") == 500; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(Balance(player.Ticket, "CN"), 475);
    ApiReply retry = Send("SubtractUserVirtualCurrency", spend, player.Ticket, "lost-1");
    ASSERT_TRUE(retry.Ok()) << retry.Body.dump();
    EXPECT_EQ(retry.Data().value("Balance", 0), 475);
    EXPECT_EQ(Balance(player.Ticket, "CN"), 475);
}

TEST_P(RequestOnce, TwoCopiesRacingAreAppliedOnce) {
    Session player = NewGuest();
    const json spend = {{"VirtualCurrency", "CN"}, {"Amount", 5}};
    constexpr int Copies = 8;
    std::vector<ApiReply> replies(Copies);
    std::vector<std::thread> senders;
    for (int i = 0; i < Copies; ++i) {
        senders.emplace_back([&, i] {
            ApiClient client(m_Server->Port());
            httplib::Headers headers{{"X-Request-Id", "race"}, {"X-Authorization", player.Ticket}};
            auto result = client.Http().Post("/Client/SubtractUserVirtualCurrency", headers, spend.dump(), "application/json");
            if (result) replies[i] = {result->status, json::parse(result->body, nullptr, false)};
        });
    }
    for (auto& s : senders) s.join();
    for (const ApiReply& reply : replies) EXPECT_EQ(reply.Body, replies[0].Body);
    EXPECT_EQ(Balance(player.Ticket, "CN"), 495);
}

INSTANTIATE_TEST_SUITE_P(Store, RequestOnce, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
