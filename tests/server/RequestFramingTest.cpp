// What the HTTP side of the backend takes and refuses before an operation runs: header bytes,
// the session ticket's form, methods, and the framing of a request.
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "RawConnection.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;
using namespace std::string_literals;

using RequestFraming = BackendFixture;

struct HeaderCase {
    const char* Name;
    std::string Headers;  // given the valid ticket, these go into the request as they are
    int Status;
    const char* Error;
};

TEST_F(RequestFraming, HeaderFaultsAreRefusedAndChangeNothing) {
    Session player = NewGuest();
    const std::string& t = player.Ticket;
    const std::string credit = json{{"VirtualCurrency", "GM"}, {"Amount", 5}}.dump();
    const std::vector<HeaderCase> cases = {
        {"the ticket as it was issued", "X-Authorization: " + t + "\r\n", 200, ""},
        {"ticket, NUL and junk", "X-Authorization: " + t + "\0junk\r\n"s, 400, "InvalidRequest"},
        {"ticket and a NUL", "X-Authorization: " + t + "\0\r\n"s, 400, "InvalidRequest"},
        {"ticket and a bell", "X-Authorization: " + t + "\a\r\n", 400, "InvalidRequest"},
        {"ticket and DEL", "X-Authorization: " + t + "\x7f\r\n", 400, "InvalidRequest"},
        {"ticket and a lone CR inside", "X-Authorization: " + t.substr(0, 10) + "\r" + t.substr(10) + "\r\n", 400,
         "InvalidRequest"},
        {"control bytes in another header", "X-Authorization: " + t + "\r\nUser-Agent: game\x1b[31m\r\n", 400,
         "InvalidRequest"},
        {"the ticket twice", "X-Authorization: " + t + "\r\nX-Authorization: " + t + "\r\n", 400, "InvalidRequest"},
        {"two different tickets", "X-Authorization: " + t + "\r\nX-Authorization: " + NewGuest().Ticket + "\r\n", 400,
         "InvalidRequest"},
        {"ticket, a space and junk", "X-Authorization: " + t + " junk\r\n", 401, "NotAuthenticated"},
        {"ticket, a tab and junk", "X-Authorization: " + t + "\tjunk\r\n", 401, "NotAuthenticated"},
        {"ticket cut short", "X-Authorization: " + t.substr(0, t.size() - 1) + "\r\n", 401, "NotAuthenticated"},
    };
    int64_t expected = 0;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RawConnection connection(m_Server->Port());
        ASSERT_TRUE(connection.Send(RawPost("AddUserVirtualCurrency", credit, c.Headers)));
        RawReply reply = connection.ReadReply();
        EXPECT_EQ(reply.Status, c.Status) << reply.Body.dump();
        EXPECT_EQ(reply.Error(), c.Error);
        if (c.Status == 200) {
            expected += 5;
        } else {
            EXPECT_FALSE(reply.Message().empty());
        }
        EXPECT_EQ(Balance(player.Ticket, "GM"), expected);
    }
}

struct MethodCase {
    const char* Name;
    std::function<httplib::Result(httplib::Client&)> Send;
    int Status;
    const char* Allow;
    const char* Error;
};

TEST_F(RequestFraming, KnownPathsAskedWithAnotherMethodSayWhichOneTheyTake) {
    const std::vector<MethodCase> cases = {
        {"GET of an operation", [](auto& h) { return h.Get("/Client/GetUserInventory"); }, 405, "POST", "InvalidRequest"},
        {"PUT of an operation", [](auto& h) { return h.Put("/Client/AddUserVirtualCurrency", "{}", "application/json"); },
         405, "POST", "InvalidRequest"},
        {"DELETE of a login", [](auto& h) { return h.Delete("/Client/LoginWithAndroidDeviceID"); }, 405, "POST",
         "InvalidRequest"},
        {"GET of a provider login", [](auto& h) { return h.Get("/provider/google/login"); }, 405, "POST",
         "InvalidRequest"},
        {"POST of the provider profile", [](auto& h) { return h.Post("/provider/facebook/graph/me", "", "text/plain"); },
         405, "GET, HEAD", "InvalidRequest"},
        {"GET of an unknown operation", [](auto& h) { return h.Get("/Client/GrantItemsToUser"); }, 404, "", "APINotFound"},
        {"POST of an unknown operation", [](auto& h) { return h.Post("/Client/GrantItemsToUser", "{}", "application/json"); },
         404, "", "APINotFound"},
        {"GET of nothing", [](auto& h) { return h.Get("/nothing/here"); }, 404, "", "APINotFound"},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.Name);
        httplib::Result result = c.Send(Client().Http());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.Status);
        EXPECT_EQ(result->get_header_value("Allow"), c.Allow);
        json body = json::parse(result->body, nullptr, false);
        EXPECT_EQ(body.value("error", std::string()), c.Error) << result->body;
        EXPECT_EQ(body.value("code", 0), c.Status);
    }
}

struct FramingCase {
    const char* Name;
    std::string Request;
    int Status;
    const char* Error;
};

TEST_F(RequestFraming, RequestsTheFramingRefusesGetAnErrorReply) {
    const std::string login = json{{"AndroidDeviceId", "framing"}, {"CreateAccount", true}}.dump();
    const std::string line = "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\n";
    const std::vector<FramingCase> cases = {
        {"head larger than its bound", line + "X-Pad: " + std::string(20000, 'p') + "\r\n\r\n", 431, "InvalidRequest"},
        {"chunked body", line + "Transfer-Encoding: chunked\r\n\r\n5\r\n{}{}{\r\n0\r\n\r\n", 411, "InvalidRequest"},
        {"length that is no number", line + "Content-Length: ten\r\n\r\n", 400, "InvalidRequest"},
        {"two lengths that disagree", line + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400, "InvalidRequest"},
        {"length beyond the body bound", line + "Content-Length: 99999999999999999999999\r\n\r\n", 413,
         "BodyTooLarge"},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RawConnection connection(m_Server->Port());
        ASSERT_TRUE(connection.Send(c.Request));
        RawReply reply = connection.ReadReply();
        EXPECT_EQ(reply.Status, c.Status) << reply.Head;
        EXPECT_EQ(reply.Error(), c.Error);
        EXPECT_FALSE(reply.Message().empty());
    }
    EXPECT_EQ(Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "framing"}}).Error(), "AccountNotFound");
}

TEST_F(RequestFraming, KeepAliveAndExpectContinueStillWork) {
    const std::string login = json{{"AndroidDeviceId", "keep-alive"}, {"CreateAccount", true}}.dump();
    RawConnection connection(m_Server->Port());
    // Two requests in one write, then one that waits for the go-ahead before its body.
    ASSERT_TRUE(connection.Send(RawPost("LoginWithAndroidDeviceID", login) + "\r\n" +
                                RawPost("LoginWithAndroidDeviceID", login)));
    EXPECT_EQ(connection.ReadReply().Status, 200);
    EXPECT_EQ(connection.ReadReply().Status, 200);
    std::string waiting = RawPost("LoginWithAndroidDeviceID", login, "Expect: 100-continue\r\n");
    ASSERT_TRUE(connection.Send(waiting.substr(0, waiting.size() - login.size())));
    ASSERT_TRUE(connection.ReadContinue());
    ASSERT_TRUE(connection.Send(login));
    RawReply reply = connection.ReadReply();
    EXPECT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Body["data"]["SessionTicket"].is_string());
    EXPECT_TRUE(connection.IsOpenAndSilent());  // the connection stays for the next request

    // A client that closes its side right after its request still gets the answer.
    RawConnection lastWords(m_Server->Port());
    ASSERT_TRUE(lastWords.Send(RawPost("LoginWithAndroidDeviceID", login)));
    lastWords.CloseSending();
    EXPECT_EQ(lastWords.ReadReply().Status, 200);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
