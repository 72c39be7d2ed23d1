// What the HTTP side of the backend takes and refuses before an operation runs: header bytes,
// the session ticket's form, methods, and the framing of a request.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "RawConnection.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;
using namespace std::string_literals;

using RequestFraming = BackendFixture;

// One request to a crediting operation, differing from the others only in its headers.
struct HeaderCase {
    const char* Name;
    std::string Headers;  // given the valid ticket, these go into the request as they are
    int Status;
    const char* Error;
};

// Every case tries to credit 5 GM to the same player, so the balance shows whether a refused
// request ran all the same.
TEST_F(RequestFraming, HeaderFaultsAreRefusedAndChangeNothing) {
    Session player = NewGuest();
    const std::string& t = player.Ticket;
    const std::string credit = json{{"VirtualCurrency", "GM"}, {"Amount", 5}}.dump();
    // The s suffix keeps a NUL and what follows it; a plain literal would end there and lose the
    // line break too. Bad header bytes and a repeated ticket give 400, whereas a well-formed
    // header whose ticket does not match gives 401, a space or tab inside it included.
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
    // Counts only accepted credits. The first case raises it to 5, and the refused ones after it
    // have to leave it there.
    int64_t expected = 0;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh connection for each case keeps one refusal from affecting the next.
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
        // Read through a separate call, so the check does not rely on the reply under test.
        EXPECT_EQ(Balance(player.Ticket, "GM"), expected);
    }
}

// Send is a function because the cases differ in the HTTP method and not only in the data.
struct MethodCase {
    const char* Name;
    std::function<httplib::Result(httplib::Client&)> Send;
    int Status;
    // Empty when the reply should have no Allow header, since the client returns an empty string
    // for an absent one.
    const char* Allow;
    const char* Error;
};

// A path the server knows answers 405 and names its methods in Allow, while an unknown path
// answers 404 without Allow, whichever method was used.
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
        // The body repeats the HTTP status as code; the fallback 0 makes a missing field fail.
        EXPECT_EQ(body.value("code", 0), c.Status);
    }
}

// Request holds the complete bytes to send, since the faults lie in parts that RawPost would write
// correctly.
struct FramingCase {
    const char* Name;
    std::string Request;
    int Status;
    const char* Error;
};

// These requests are refused for their size or their length headers, yet the client still has to
// get a readable JSON error and not just a closed connection.
TEST_F(RequestFraming, RequestsTheFramingRefusesGetAnErrorReply) {
    const std::string login = json{{"AndroidDeviceId", "framing"}, {"CreateAccount", true}}.dump();
    const std::string line = "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\n";
    // The chunk is well formed, 5 bytes announced and 5 sent, so 411 is about chunking itself. The
    // last length does not fit in 64 bits and still has to count as too large, not as malformed.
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

// Covers three valid patterns that strict framing could easily break: requests sent back to back,
// a body held until the go-ahead, and a client that closes its sending side early.
TEST_F(RequestFraming, KeepAliveAndExpectContinueStillWork) {
    const std::string login = json{{"AndroidDeviceId", "keep-alive"}, {"CreateAccount", true}}.dump();
    // A stray line break separates the first two requests and has to be skipped, not read as a
    // request of its own.
    RawConnection connection(m_Server->Port());
    // Two requests in one write, then one that waits for the go-ahead before its body.
    ASSERT_TRUE(connection.Send(RawPost("LoginWithAndroidDeviceID", login) + "\r\n" +
                                RawPost("LoginWithAndroidDeviceID", login)));
    // Both replies may arrive in one read; the second then waits in the connection's buffer for
    // the next call.
    EXPECT_EQ(connection.ReadReply().Status, 200);
    EXPECT_EQ(connection.ReadReply().Status, 200);
    std::string waiting = RawPost("LoginWithAndroidDeviceID", login, "Expect: 100-continue\r\n");
    // Drops exactly the body, since RawPost puts it at the end, so the server has a full head and
    // nothing more.
    ASSERT_TRUE(connection.Send(waiting.substr(0, waiting.size() - login.size())));
    // The go-ahead has to be seen before the body goes out. ReadReply would skip it silently, so
    // its absence would go unnoticed.
    ASSERT_TRUE(connection.ReadContinue());
    ASSERT_TRUE(connection.Send(login));
    RawReply reply = connection.ReadReply();
    EXPECT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Body["data"]["SessionTicket"].is_string());
    EXPECT_TRUE(connection.IsOpenAndSilent());  // the connection stays for the next request

    // A client that closes its side right after its request still gets the answer.
    RawConnection lastWords(m_Server->Port());
    ASSERT_TRUE(lastWords.Send(RawPost("LoginWithAndroidDeviceID", login)));
    // Only the sending side ends, so the reply can still be read.
    lastWords.CloseSending();
    EXPECT_EQ(lastWords.ReadReply().Status, 200);
}

// Whether the server closes the connection within a moment (its FIN may trail the reply).
bool ClosedSoon(const RawConnection& connection) {
    // Waits at most about a second, 100 times 10 ms. Unread bytes end the wait just as a close
    // does, so the expected replies have to be read first.
    for (int wait = 0; wait < 100 && connection.IsOpenAndSilent(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !connection.IsOpenAndSilent();
}

// Describes what follows a first, complete request on the same connection, and whether the server
// should keep that connection afterwards.
struct NextRequestCase {
    const char* Name;
    // The bytes after the first reply, sent piece by piece with the pause before each.
    std::vector<std::string> Pieces;
    // Applies before the first piece too, which sets how long the connection idles after the first
    // reply.
    std::chrono::milliseconds Pause;
    std::vector<int> Statuses;  // the replies, in order
    bool StaysOpen;
};

// A worker that has just answered waits a moment for the connection's next request; whatever
// way that request comes, it is answered once, in order, with the same framing rules.
TEST_F(RequestFraming, TheNextRequestOnAKeptConnectionIsAnsweredHoweverItComes) {
    using namespace std::chrono_literals;
    Session player = NewGuest();
    const std::string auth = "X-Authorization: " + player.Ticket + "\r\n";
    // Different amounts make the replies distinguishable, so an answer out of order shows in the
    // balance.
    auto credit = [&](int amount) {
        return RawPost("AddUserVirtualCurrency", json{{"VirtualCurrency", "GM"}, {"Amount", amount}}.dump(), auth);
    };
    // The last piece may be shorter: 16 bytes in pieces of 7 become 7, 7 and 2.
    auto inPieces = [](const std::string& bytes, size_t size) {
        std::vector<std::string> pieces;
        for (size_t at = 0; at < bytes.size(); at += size) pieces.push_back(bytes.substr(at, size));
        return pieces;
    };
    const std::string two = credit(2);
    // The 4 covers the blank line, so this is a complete head and the rest of the request is
    // exactly the body.
    const std::string headOfTwo = two.substr(0, two.find("\r\n\r\n") + 4);
    std::string expecting = two;
    // The header goes in right after the request line. The body is sent along without waiting, and
    // ReadReply skips a 100 reply if one comes.
    expecting.insert(two.find("\r\n") + 2, "Expect: 100-continue\r\n");
    // A pause of 0 ms aims at the worker while it still waits, 30 ms at the time after it gave up.
    // The oversized case cuts the head before Content-Length, which RawPost writes last, and puts
    // its own length there. The chunked case drops only the final line break, so the new header
    // joins the existing ones. Both end with a refusal, after which the connection has to close.
    const std::vector<NextRequestCase> cases = {
        {"whole, right after the reply", {two}, 0ms, {200}, true},
        {"whole, after the worker stopped waiting", {two}, 30ms, {200}, true},
        {"two in one write", {two + credit(3)}, 0ms, {200, 200}, true},
        {"the head, then the body after a pause", {headOfTwo, two.substr(headOfTwo.size())}, 30ms, {200}, true},
        {"in small pieces", inPieces(two, 7), 1ms, {200}, true},
        {"after a blank line", {"\r\n" + two}, 0ms, {200}, true},
        {"one that asks for the go-ahead", {expecting}, 0ms, {200}, true},
        {"with a body beyond the bound", {headOfTwo.substr(0, headOfTwo.find("Content-Length")) +
                                              "Content-Length: 99999999\r\n\r\n"},
         0ms, {413}, false},
        {"after a whole one, a chunked one", {two + headOfTwo.substr(0, headOfTwo.size() - 2) +
                                                  "Transfer-Encoding: chunked\r\n\r\n"},
         0ms, {200, 411}, false},
    };
    // Carried across all cases, because they credit the same player.
    int64_t balance = Balance(player.Ticket, "GM");
    for (const NextRequestCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RawConnection connection(m_Server->Port());
        // This first credit of 1 turns the connection into a kept one before the case begins.
        ASSERT_TRUE(connection.Send(credit(1)));
        RawReply first = connection.ReadReply();
        ASSERT_EQ(first.Status, 200) << first.Head;
        // The macro evaluates its arguments once, so the running balance grows by exactly 1 here.
        EXPECT_EQ(first.Body["data"]["Balance"], balance += 1);
        for (const std::string& piece : c.Pieces) {
            std::this_thread::sleep_for(c.Pause);
            ASSERT_TRUE(connection.Send(piece));
        }
        // For two requests in one write, a balance of 10 goes to 11 with the first credit, then to
        // 13 and 16 with the credits of 2 and 3.
        for (int status : c.Statuses) {
            RawReply reply = connection.ReadReply();
            // Stops the test at a wrong status, since every later reply would be compared with the
            // wrong entry.
            ASSERT_EQ(reply.Status, status) << reply.Head;
            if (status == 200) {
                // In order: each credit lands on the balance the one before it left.
                const int64_t amount = reply.Body["data"]["BalanceChange"];
                EXPECT_EQ(reply.Body["data"]["Balance"], balance += amount);
            }
        }
        EXPECT_EQ(c.StaysOpen ? connection.IsOpenAndSilent() : ClosedSoon(connection), true);
        // Refused requests added nothing to the running balance, so a match also shows that none
        // of them was carried out.
        EXPECT_EQ(Balance(player.Ticket, "GM"), balance);
    }
}

// A connection is closed after its allowance of requests, however quickly they follow each other.
TEST_F(RequestFraming, AConnectionClosesAfterItsAllowanceOfRequests) {
    // The allowance is an option the server starts with, so the restart comes before the guest and
    // the connections are made.
    RestartServer([](ServerOptions& options) { options.KeepAliveMaxRequests = 3; });
    Session player = NewGuest();
    const std::string inventory = RawPost("GetUserInventory", "{}", "X-Authorization: " + player.Ticket + "\r\n");
    RawConnection connection(m_Server->Port());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(connection.Send(inventory));
        RawReply reply = connection.ReadReply();
        ASSERT_EQ(reply.Status, 200);
        // Compares two truth values: the third reply has to announce the close, and the first two
        // must not.
        EXPECT_EQ(reply.Header("Connection") == "close", i == 3) << reply.Head;
    }
    EXPECT_TRUE(ClosedSoon(connection));
    // Sent all at once, the third is still the last.
    RawConnection burst(m_Server->Port());
    // Four requests against an allowance of three, so the last one is already sent when the limit
    // is reached.
    ASSERT_TRUE(burst.Send(inventory + inventory + inventory + inventory));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(burst.ReadReply().Status, 200) << i;
    // Status 0 means no complete reply came, whether the connection closed or the half second ran
    // out. The short timeout keeps the test from waiting the default 10 seconds.
    EXPECT_EQ(burst.ReadReply(std::chrono::milliseconds(500)).Status, 0);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
