// Behind a load balancer every player comes from its address: with --trusted-proxy the per-address
// bounds count the client that X-Forwarded-For names, and only a trusted proxy may name one.
#include <memory>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "RawConnection.h"
#include "server/FailureLimiter.h"
#include "server/ForwardedFor.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

constexpr const char* Proxy = "127.0.0.31";

TEST(ForwardedForHeader, OnlyATrustedProxyNamesTheClient) {
    ForwardedFor forwarded({"127.0.0.31", "::ffff:10.9.9.9"});
    struct Case {
        const char* Name;
        std::string Peer;
        std::string Head;
        std::string Client;
    };
    const std::string start = "POST /Client/X HTTP/1.1\r\nHost: h\r\n";
    const Case cases[] = {
        {"untrusted peer", "127.0.0.40", start + "X-Forwarded-For: 10.1.1.1\r\n\r\n", "127.0.0.40"},
        {"trusted, one client", Proxy, start + "X-Forwarded-For: 10.1.1.1\r\n\r\n", "10.1.1.1"},
        {"name without case", Proxy, start + "x-forwarded-for:10.1.1.2\r\n\r\n", "10.1.1.2"},
        {"the nearest untrusted hop", Proxy, start + "X-Forwarded-For: 6.6.6.6, 10.1.1.3, 10.9.9.9\r\n\r\n", "10.1.1.3"},
        {"two header lines", Proxy, start + "X-Forwarded-For: 6.6.6.6\r\nX-Forwarded-For: 10.1.1.4\r\n\r\n", "10.1.1.4"},
        {"IPv6 client", Proxy, start + "X-Forwarded-For: 2001:db8::1\r\n\r\n", "2001:db8::1"},
        {"no header", Proxy, start + "\r\n", Proxy},
        {"junk nearest", Proxy, start + "X-Forwarded-For: 10.1.1.5, not-an-address\r\n\r\n", Proxy},
        {"only proxies", Proxy, start + "X-Forwarded-For: 10.9.9.9\r\n\r\n", Proxy},
        {"mapped spelling of a trusted peer", "::ffff:127.0.0.31", start + "X-Forwarded-For: 10.1.1.6\r\n\r\n",
         "10.1.1.6"},
    };
    for (const Case& c : cases) EXPECT_EQ(forwarded.ClientOf(c.Head, c.Peer), c.Client) << c.Name;
    EXPECT_EQ(ForwardedFor::Normalized("proxy.example"), "");
}

class TrustedProxy : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        RestartServer([](ServerOptions& o) {
            o.MaxConnectionsPerAddress = 2;
            o.TrustedProxies = {Proxy};
        });
    }
    // A connection from `from` whose request names `client`, answered and kept open.
    std::unique_ptr<RawConnection> Open(const std::string& from, const std::string& client, int& status) {
        auto connection = std::make_unique<RawConnection>(m_Server->Port(), from);
        connection->Send(RawPost("LoginWithAndroidDeviceID",
                                 json{{"AndroidDeviceId", "d-" + client}, {"CreateAccount", true}}.dump(),
                                 "X-Forwarded-For: " + client + "\r\n"));
        RawReply reply = connection->ReadReply();
        status = reply.Status;
        if (status == 429) {
            // The refusal names whom it counted.
            EXPECT_NE(reply.Message().find(from == Proxy ? client : from), std::string::npos) << reply.Message();
        }
        return connection;
    }
};

TEST_F(TrustedProxy, TheBoundCountsTheClientBehindTheProxyAndNotTheProxy) {
    std::vector<std::unique_ptr<RawConnection>> held;
    int status = 0;
    // Many players through one proxy, more than one address's bound.
    for (int i = 1; i <= 5; ++i) {
        held.push_back(Open(Proxy, "10.0.0." + std::to_string(i), status));
        EXPECT_EQ(status, 200) << i;
    }
    // One client behind it still has its own bound.
    for (int i = 0; i < 2; ++i) {
        held.push_back(Open(Proxy, "10.0.0.9", status));
        EXPECT_EQ(status, 200);
    }
    held.push_back(Open(Proxy, "10.0.0.9", status));
    EXPECT_EQ(status, 429);
    // Anyone else's X-Forwarded-For is ignored: it counts against its own address.
    for (int i = 0; i < 2; ++i) {
        held.push_back(Open("127.0.0.32", "10.0.1." + std::to_string(i), status));
        EXPECT_EQ(status, 200);
    }
    held.push_back(Open("127.0.0.32", "10.0.1.9", status));
    EXPECT_EQ(status, 429);
}

TEST_F(TrustedProxy, FailedGuessesCountAgainstTheClientBehindTheProxy) {
    // The default connection bound: with the fixture's 2, a closed guess the server has not yet
    // seen go would be refused for connections, not for guesses.
    RestartServer([](ServerOptions& o) { o.TrustedProxies = {Proxy}; });
    auto guess = [&](const std::string& from, const std::string& client) {
        RawConnection connection(m_Server->Port(), from);
        connection.Send(RawPost("LoginWithAndroidDeviceID", json{{"AndroidDeviceId", "guess"}}.dump(),
                                "X-Forwarded-For: " + client + "\r\n"));
        return connection.ReadReply().Status;
    };
    for (int i = 0; i < static_cast<int>(FailureLimiter::Burst); ++i) ASSERT_EQ(guess(Proxy, "10.0.2.1"), 400);
    EXPECT_EQ(guess(Proxy, "10.0.2.1"), 429);
    // Another player behind the same proxy is not held back by the first one's guesses.
    EXPECT_EQ(guess(Proxy, "10.0.2.2"), 400);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
