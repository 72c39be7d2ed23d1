/*
 * Drives a WebSocketClient against a real server on the loopback and judges it by the events it
 * hands out and the first frames the server saw. Most tests build a Connected, which uses up the
 * events of the first connection, then act on the client and collect what follows with WaitFor.
 * Losses must lead to a new connection, while Stop and bad addresses must not. The last test
 * checks the address parser by itself.
 */
#include "platform/WebSocketClient.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/WebSocketUrl.h"
#include "tests/platform/LoopbackWebSocketServer.h"

namespace Kestrune::Platform {
namespace {

using Kind = WebSocketClient::Event::Kind;
using Events = std::vector<WebSocketClient::Event>;
using Tests::LoopbackWebSocketServer;

// Short pauses keep the reconnect tests quick. The tests that expect silence wait 100 or 300 ms,
// longer than either pause, so an unwanted retry would show up.
constexpr WebSocketClient::Retry Quick{std::chrono::milliseconds(10), std::chrono::milliseconds(40)};

// Collects events until `done` says so; a generous bound only keeps a broken client from hanging.
Events WaitFor(WebSocketClient& client, const std::function<bool(const Events&)>& done) {
    // Starts empty on each call, so `done` judges only events that no earlier call has taken.
    Events seen;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // `done` is asked between batches, not between events, so the result may hold more than was
    // waited for. At the time limit the events so far are returned without a failure; callers have
    // to check them.
    while (!done(seen) && std::chrono::steady_clock::now() < giveUp)
        for (auto& e : client.Wait(std::chrono::milliseconds(200))) seen.push_back(std::move(e));
    return seen;
}

size_t CountOf(const Events& events, Kind kind) {
    return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.What == kind; });
}

// Keeps the order of arrival and drops the other kinds, so comparing the list checks order, number
// and text at once.
std::vector<std::string> Messages(const Events& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.What == Kind::Message) out.push_back(e.Text);
    return out;
}

// Closed events are ignored, so this fits a reconnect as well as a first connection. It asks for
// exactly one opening and one message: a second of either in the same list makes it false for
// good, and WaitFor then runs to its limit.
bool Welcomed(const Events& e) {
    return CountOf(e, Kind::Opened) == 1 && Messages(e) == std::vector<std::string>{"welcome"};
}

struct Connected {
    // Declared before the client because the client's address comes from it; the client is also
    // destroyed first, while the server still exists.
    LoopbackWebSocketServer server;
    WebSocketClient client{server.Url(), Quick};
    Connected() {
        // Set before Start, so that the first connection already has a greeting to send.
        client.SetGreeting("hello");
        client.Start();
        // Takes the opening and the "welcome" out of the way, so a test sees only what it causes
        // itself.
        WaitFor(client, Welcomed);
    }
};

TEST(WebSocketClient, SendsTheGreetingFirstThenFramesInOrderAndDeliversRepliesInOrder) {
    Connected c;
    ASSERT_TRUE(c.client.IsOpen());
    // The frames cover plain text, quotes, characters of several bytes, and a length above 65535,
    // which WebSocket framing writes in its 64-bit length field.
    const std::vector<std::string> frames = {"one", "{\"type\":\"act\"}", "ünïcødé ✓", std::string(70000, 'x')};
    for (const auto& f : frames) ASSERT_TRUE(c.client.Send(f));
    auto events = WaitFor(c.client, [&](const Events& e) { return Messages(e).size() == frames.size(); });
    std::vector<std::string> expected;
    for (const auto& f : frames) expected.push_back("echo:" + f);
    EXPECT_EQ(Messages(events), expected);
    // The list has one entry for each connection, so a single "hello" also shows that the
    // connection was never replaced.
    EXPECT_EQ(c.server.FirstFrames(), std::vector<std::string>{"hello"});
}

TEST(WebSocketClient, ReconnectsAfterEveryKindOfLossAndGreetsEachNewConnection) {
    struct Loss {
        const char* name;
        std::function<void(WebSocketClient&)> lose;
    };
    // The server takes the texts "cut" and "close" as orders to end the connection; the third loss
    // starts on the client's side.
    const std::vector<Loss> losses = {
        {"the server cuts the socket", [](WebSocketClient& c) { c.Send("cut"); }},
        {"the server closes properly", [](WebSocketClient& c) { c.Send("close"); }},
        {"the client drops", [](WebSocketClient& c) { c.Drop(); }},
    };
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.name);
        // A new server and client for each loss, since FirstFrames below must count two
        // connections and not those of earlier cases.
        Connected c;
        loss.lose(c.client);
        auto events = WaitFor(c.client, Welcomed);
        ASSERT_TRUE(Welcomed(events));
        // Reading front() is fine here: Welcomed held just above, so the list is not empty.
        EXPECT_EQ(events.front().What, Kind::Closed) << "the loss is reported before the new connection";
        ASSERT_TRUE(c.client.Send("again"));
        events = WaitFor(c.client, [](const Events& e) { return !Messages(e).empty(); });
        EXPECT_EQ(Messages(events), std::vector<std::string>{"echo:again"});
        // The greeting was set once, yet it opens both connections.
        EXPECT_EQ(c.server.FirstFrames(), (std::vector<std::string>{"hello", "hello"}));
    }
}

TEST(WebSocketClient, RefusesFramesWhileDownAndNeverReplaysThemLater) {
    Connected c;
    c.client.Drop();
    EXPECT_FALSE(c.client.IsOpen());
    EXPECT_FALSE(c.client.Send("stale act"));
    WaitFor(c.client, Welcomed);
    ASSERT_TRUE(c.client.Send("fresh"));
    auto events = WaitFor(c.client, [](const Events& e) { return !Messages(e).empty(); });
    // A refused frame that had been kept would come back as "echo:stale act" and spoil this exact
    // list.
    EXPECT_EQ(Messages(events), std::vector<std::string>{"echo:fresh"});
}

TEST(WebSocketClient, StopClosesOnceAndStaysDown) {
    Connected c;
    c.client.Stop();
    // Poll is given no time to wait, so the Closed event has to be there as soon as Stop returns.
    auto events = c.client.Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, Kind::Closed);
    EXPECT_FALSE(c.client.Send("after stop"));
    // A scheduled reconnect would have opened within this many pauses.
    EXPECT_TRUE(c.client.Wait(std::chrono::milliseconds(300)).empty());
    EXPECT_FALSE(c.client.IsOpen());
    c.client.Start();
    events = WaitFor(c.client, [](const Events& e) { return CountOf(e, Kind::Opened) == 1; });
    EXPECT_EQ(CountOf(events, Kind::Opened), 1u) << "Start after Stop connects again";
}

TEST(WebSocketClient, KeepsTryingWhileNothingListensAndSaysWhy) {
    std::string url;
    {
        // Lives only long enough to give an address; after the block nothing listens there.
        LoopbackWebSocketServer gone;
        url = gone.Url();
    }
    WebSocketClient client(url, Quick);
    client.Start();
    // Three closings mean the first attempt and at least two retries.
    auto events = WaitFor(client, [](const Events& e) { return CountOf(e, Kind::Closed) >= 3; });
    ASSERT_GE(CountOf(events, Kind::Closed), 3u) << "each failed attempt is reported and retried";
    EXPECT_EQ(CountOf(events, Kind::Opened), 0u);
    EXPECT_NE(events[0].Text.find("connect"), std::string::npos) << events[0].Text;
}

TEST(WebSocketClient, BadAddressesAreReportedOnceAndNeverRetried) {
    // In turn: another scheme, no host, a port above 65535 and a port that is no number.
    for (const char* url : {"http://127.0.0.1:1/online", "ws://", "ws://127.0.0.1:99999/", "ws://host:port/"}) {
        SCOPED_TRACE(url);
        WebSocketClient client(url, Quick);
        client.Start();
        auto events = client.Wait(std::chrono::milliseconds(100));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].What, Kind::Closed);
        EXPECT_NE(events[0].Text.find("bad address"), std::string::npos);
        // An address that cannot be read will not get better, so the client stays silent after its
        // one report.
        EXPECT_TRUE(client.Wait(std::chrono::milliseconds(100)).empty());
    }
}

TEST(WebSocketUrl, ReadsHostPortAndPath) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        const char* port;
        const char* path;
    };
    // A missing port becomes 80 and a missing path "/". The query stays in the path, and the
    // brackets of an IPv6 host are taken off. Refused are wss, an empty host, a user name, port 0
    // and an empty port.
    const Case cases[] = {
        {"ws://127.0.0.1:8124/online", true, "127.0.0.1", "8124", "/online"},
        {"ws://localhost/online?x=1", true, "localhost", "80", "/online?x=1"},
        {"ws://example.org:9000", true, "example.org", "9000", "/"},
        {"ws://[::1]:7000/online", true, "::1", "7000", "/online"},
        {"wss://example.org/online", false, "", "", ""},
        {"ws://:80/online", false, "", "", ""},
        {"ws://user@host/online", false, "", "", ""},
        {"ws://host:0/", false, "", "", ""},
        {"ws://host:/", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto parsed = WebSocketUrl::Parse(c.url);
        ASSERT_EQ(parsed.has_value(), c.ok);
        // A refused address has no value, so the reads below must not be reached.
        if (!c.ok) continue;
        EXPECT_EQ(parsed->Host, c.host);
        EXPECT_EQ(parsed->Port, c.port);
        EXPECT_EQ(parsed->Path, c.path);
    }
}

}  // namespace
}  // namespace Kestrune::Platform
