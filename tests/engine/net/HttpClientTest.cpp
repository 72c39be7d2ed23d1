/*
 * Runs the engine's HTTP client against a real server on the loopback interface, so requests and
 * replies pass through actual sockets. The tests queue work with Send and drive it by polling on
 * their own thread, while LoopbackServer answers from another. Callbacks are expected to run out
 * of polling and not out of Send, which lets them write a test's locals without a lock. A request
 * should end in one completion, be it a reply, an error status or a transport failure, unless it
 * is cancelled or its client destroyed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"

namespace Kestrune::Engine {
namespace {

using Testing::LoopbackServer;

// A loopback port nobody listens on: bound once to get a free number, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the kernel to choose a free one. getsockname then
    // overwrites the same struct with the port that was picked.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

HttpRequest Make(std::string method, std::string url, std::string body = {},
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpRequest request;
    request.Method = std::move(method);
    request.Url = std::move(url);
    request.Body = std::move(body);
    request.Headers = std::move(headers);
    return request;
}

// Sends one request and polls until its result is in.
HttpResult SendAndWait(HttpClient& client, HttpRequest request) {
    std::optional<HttpResult> result;
    client.Send(std::move(request), [&](const HttpResult& r) { result = r; });
    // ASSERT cannot be used in a function that returns a value, hence EXPECT. After a failure
    // value_or still hands back a default result, so the caller's checks run and nothing is
    // thrown.
    EXPECT_TRUE(client.PollUntilIdle(20));
    EXPECT_TRUE(result) << "no completion";
    return result.value_or(HttpResult{});
}

class HttpClientTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the client goes before the server it may still be
    // connected to.
    LoopbackServer m_Server;
    HttpClient m_Client;
};

TEST_F(HttpClientTest, MethodHeadersAndBodyReachTheServer) {
    using namespace std::string_literals;
    struct Case {
        std::string Method;
        std::string Body;
    };
    // An empty POST still has to arrive as a POST. The s suffix on the binary body builds the
    // string from its full length; a plain literal would end at the nul after "binary".
    const Case cases[] = {
        {"GET", ""},
        {"POST", R"({"text":"webhook message"})"},
        {"POST", ""},
        {"PUT", "put body"},
        {"PATCH", "patch body"},
        {"DELETE", ""},
        {"POST", "binary\0with nul\xff"s},
        {"POST", std::string(200000, 'x')},  // big enough that curl would wait for "100 Continue"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Method + " with " + std::to_string(c.Body.size()) + " bytes");
        HttpRequest request;
        request.Method = c.Method;
        request.Url = m_Server.Url("/echo");
        request.Body = c.Body;
        request.Headers = {
            {"X-Test-One", "1"}, {"X-Test-Two", "two words"}, {"Content-Type", "application/json"}};
        HttpResult result = SendAndWait(m_Client, request);
        ASSERT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(result.Status, 200);
        EXPECT_EQ(result.Error, "");
        EXPECT_EQ(result.Body, c.Body);
        EXPECT_EQ(result.Headers["x-echo-method"], c.Method);
        // The server echoes only names that begin with X-Test-, so Content-Type is absent here.
        // Comparing parsed JSON makes the order of the keys irrelevant.
        EXPECT_EQ(nlohmann::json::parse(result.Headers["x-echo-headers"]),
                  nlohmann::json({{"X-Test-One", "1"}, {"X-Test-Two", "two words"}}));
        EXPECT_EQ(result.Headers["x-multi"], "a, b");  // repeated header, joined
        EXPECT_EQ(result.Headers["content-type"], "application/octet-stream");
    }
}

// httplib passes HEAD requests to the handlers registered with Get, so /echo runs and reports HEAD
// as the method while no body is sent.
TEST_F(HttpClientTest, HeadGivesStatusAndHeadersWithoutBody) {
    HttpRequest request;
    request.Method = "HEAD";
    request.Url = m_Server.Url("/echo");
    HttpResult result = SendAndWait(m_Client, request);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Status, 200);
    EXPECT_EQ(result.Body, "");
    EXPECT_EQ(result.Headers["x-echo-method"], "HEAD");
}

TEST_F(HttpClientTest, ErrorStatusesAreDeliveredExchangesNotTransportErrors) {
    for (int status : {400, 404, 409, 500, 503}) {
        SCOPED_TRACE(status);
        HttpResult result =
            SendAndWait(m_Client, Make("GET", m_Server.Url("/status/" + std::to_string(status))));
        // Ok means that an exchange took place, not that the server accepted the request. For 404
        // the route replies with that status and the body "status 404", and both must come through
        // with an empty Error.
        EXPECT_TRUE(result.Ok) << result.Error;
        EXPECT_EQ(result.Status, status);
        EXPECT_EQ(result.Body, "status " + std::to_string(status));
        EXPECT_EQ(result.Error, "");
    }
}

TEST_F(HttpClientTest, SlowServerTimesOutWithATransportError) {
    HttpRequest request = Make("GET", m_Server.Url("/sleep?ms=20000"));
    // The limit is far below the 20 seconds the handler would wait, so the client must end the
    // exchange. The handler does not hold up the teardown: the server's destructor sets m_Stopping
    // and wakes it.
    request.TimeoutSeconds = 0.3;
    HttpResult result = SendAndWait(m_Client, request);
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.TimedOut);
    EXPECT_NE(result.Error.find("timed out"), std::string::npos) << result.Error;
    // The server had not answered: the client gave up on its own.
    EXPECT_EQ(m_Server.Sleeping(), 1);
}

TEST_F(HttpClientTest, RefusedConnectionCompletesWithAnError) {
    HttpResult result =
        SendAndWait(m_Client, Make("GET", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/echo"));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Error, "");
}

// A caller must be able to rely on Send returning before its callback runs, even for a request
// that cannot be sent, so result is checked both after Send and after polling. The url with a nul
// passes an explicit length of 11, one nul and ten characters, because the literal alone would be
// read as empty.
TEST_F(HttpClientTest, BadRequestsCompleteWithAnErrorInsidePollNotInsideSend) {
    struct Case {
        const char* Name;
        HttpRequest Request;
    };
    const std::string url = m_Server.Url("/echo");
    const Case cases[] = {
        {"no url", Make("GET", "")},
        {"method with a space", Make("GE T", url)},
        {"empty method", Make("", url)},
        {"header value with a line break", Make("GET", url, "", {{"X-Test", "a\r\nX-Injected: 1"}})},
        {"header name with a colon", Make("GET", url, "", {{"X-Test:", "a"}})},
        {"not http", Make("GET", "file:///etc/hostname")},
        {"malformed url", Make("GET", "http://[::1")},
        {"url with a nul", Make("GET", url + std::string("\0.elsewhere", 11))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<HttpResult> result;
        m_Client.Send(c.Request, [&](const HttpResult& r) { result = r; });
        EXPECT_FALSE(result) << "called back from inside Send";
        EXPECT_TRUE(m_Client.PollUntilIdle(5));
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Ok);
        EXPECT_NE(result->Error, "");
    }
}

TEST_F(HttpClientTest, PollNeverWaitsForTheServer) {
    bool done = false;
    m_Client.Send(Make("GET", m_Server.Url("/gate")), [&](const HttpResult&) { done = true; });
    // The server holds the reply until the gate opens, which happens only after these Polls
    // returned: a Poll that waited for the reply would never come back before the timeout.
    for (int i = 0; i < 5000 && !m_Server.WaitForGateArrival(std::chrono::milliseconds(1)); ++i)
        m_Client.Poll();
    // The loop above gives up after 5000 waits of 1 ms, so this zero-length wait tells whether the
    // request arrived or the loop ran out.
    ASSERT_TRUE(m_Server.WaitForGateArrival(std::chrono::milliseconds(0)));
    for (int i = 0; i < 20; ++i) m_Client.Poll();
    EXPECT_FALSE(done);
    EXPECT_EQ(m_Client.Pending(), 1u);
    m_Server.OpenGate();
    EXPECT_TRUE(m_Client.PollUntilIdle(10));
    EXPECT_TRUE(done);
}

TEST_F(HttpClientTest, ExceptionsFromCallbacksNeverLeavePoll) {
    std::vector<std::string> reported;
    m_Client.SetErrorHook([&](const std::string& message) { reported.push_back(message); });
    int normalCallbacks = 0;
    m_Client.Send(Make("GET", m_Server.Url("/echo")),
                  [](const HttpResult&) { throw std::runtime_error("boom"); });
    m_Client.Send(Make("GET", m_Server.Url("/echo")), [](const HttpResult&) { throw 42; });
    m_Client.Send(Make("GET", m_Server.Url("/echo")), [&](const HttpResult&) { ++normalCallbacks; });
    EXPECT_NO_THROW(EXPECT_TRUE(m_Client.PollUntilIdle(10)));
    EXPECT_EQ(normalCallbacks, 1);
    ASSERT_EQ(reported.size(), 2u);
    // The three requests run together and may finish in any order, so the reports are searched by
    // content and not by position.
    auto reportedOnce = [&](const std::string& part) {
        return std::count_if(reported.begin(), reported.end(),
                             [&](const std::string& m) { return m.find(part) != std::string::npos; }) == 1;
    };
    EXPECT_TRUE(reportedOnce("threw: boom"));
    EXPECT_TRUE(reportedOnce("non-standard exception"));

    // Not even a hook that throws itself gets out.
    m_Client.SetErrorHook([](const std::string&) { throw std::logic_error("hook"); });
    m_Client.Send(Make("GET", ""), [](const HttpResult&) { throw std::runtime_error("again"); });
    EXPECT_NO_THROW(EXPECT_TRUE(m_Client.PollUntilIdle(10)));
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    int calls = 0;
    auto count = [&](const HttpResult&) { ++calls; };

    uint64_t inFlight = m_Client.Send(Make("GET", m_Server.Url("/sleep?ms=200")), count);
    m_Client.Poll();
    m_Client.Cancel(inFlight);

    // Both of these are ready in the same Poll; the first cancels the second.
    uint64_t second = 0;
    // second is captured by reference because its id does not exist yet. Callbacks wait for
    // polling, so the id is assigned by the time this one runs.
    m_Client.Send(Make("GET", ""), [&](const HttpResult&) {
        ++calls;
        m_Client.Cancel(second);
    });
    second =
        m_Client.Send(Make("GET", ""), [&](const HttpResult&) { ADD_FAILURE() << "cancelled callback ran"; });

    uint64_t selfCancel = 0;
    selfCancel = m_Client.Send(Make("GET", m_Server.Url("/echo")), [&](const HttpResult&) {
        ++calls;
        m_Client.Cancel(selfCancel);  // already finished: harmless
    });
    m_Client.Cancel(987654);  // unknown id: harmless

    EXPECT_TRUE(m_Client.PollUntilIdle(10));
    // The two calls come from the callback that cancels second and from the one that cancels
    // itself; the request cancelled in flight would have made it three.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m_Client.Pending(), 0u);
}

TEST_F(HttpClientTest, CallbacksMaySendAndPollAgain) {
    std::vector<std::string> order;
    m_Client.Send(Make("POST", m_Server.Url("/echo"), "first"), [&](const HttpResult& first) {
        order.push_back(first.Body);
        m_Client.Poll();  // nested: does nothing, harms nothing
        m_Client.Send(Make("POST", m_Server.Url("/echo"), "second"),
                      [&](const HttpResult& second) { order.push_back(second.Body); });
    });
    // Polling must go on for work queued by a callback: "second" is sent while "first" is being
    // delivered, and this one call has to finish both.
    EXPECT_TRUE(m_Client.PollUntilIdle(10));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HttpClientTest, ManyConcurrentRequestsAllCompleteWithTheirOwnReply) {
    constexpr int count = 64;
    std::vector<int> calls(count, 0);
    for (int i = 0; i < count; ++i) {
        // i is captured by value, so each callback compares its reply with its own number and a
        // reply handed to the wrong request shows up.
        m_Client.Send(Make("POST", m_Server.Url("/echo"), std::to_string(i)),
                      [&calls, i](const HttpResult& r) {
                          ++calls[i];
                          EXPECT_TRUE(r.Ok) << r.Error;
                          EXPECT_EQ(r.Body, std::to_string(i));
                      });
    }
    EXPECT_EQ(m_Client.Pending(), static_cast<size_t>(count));
    EXPECT_TRUE(m_Client.PollUntilIdle(30));
    EXPECT_EQ(calls, std::vector<int>(count, 1));
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingRequestsSilently) {
    bool called = false;
    {
        // The inner scope destroys the client while its request is pending; called is declared
        // outside so that it can be read afterwards.
        HttpClient shortLived;
        shortLived.Send(Make("GET", m_Server.Url("/sleep?ms=200")),
                        [&](const HttpResult&) { called = true; });
        shortLived.Poll();
        EXPECT_EQ(shortLived.Pending(), 1u);
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace Kestrune::Engine
