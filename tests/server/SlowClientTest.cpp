// Clients that send slowly, or hold many connections, must not keep the others waiting.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "RawConnection.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

using SlowClients = BackendFixture;

// Sends the next byte of `text` on every connection, round after round, until told to stop.
class Trickle {
public:
    Trickle(std::vector<std::unique_ptr<RawConnection>>& connections, std::string text,
            std::chrono::milliseconds pause)
        : m_Thread([this, &connections, text = std::move(text), pause] {
              for (size_t i = 0; !m_Stop; ++i) {
                  for (auto& connection : connections) connection->Send(std::string(1, text[i % text.size()]));
                  std::this_thread::sleep_for(pause);
              }
          }) {}
    ~Trickle() {
        m_Stop = true;
        m_Thread.join();
    }

private:
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

TEST_F(SlowClients, TricklingConnectionsFromManyAddressesLeaveAnotherClientAnswered) {
    // Deadlines far beyond the test, so no slow connection is cut off while it looks.
    RestartServer([](ServerOptions& o) {
        o.HeaderTimeoutSeconds = 600;
        o.KeepAliveSeconds = 600;
    });
    // More slow connections than workers, spread so that no bound per address could refuse them.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int host = 2; host <= 9; ++host) {
        for (int k = 0; k < 9; ++k) {
            slow.push_back(std::make_unique<RawConnection>(m_Server->Port(), "127.0.0." + std::to_string(host)));
            ASSERT_TRUE(slow.back()->IsConnected()) << "127.0.0." << host;
            ASSERT_TRUE(slow.back()->Send("P"));
        }
    }
    ASSERT_GT(slow.size(), size_t{64});  // the fixture's workers
    Trickle trickle(slow, "OST /Client/GetUserInventory HTTP/1.1\r\nX-Pad: ", 200ms);

    ApiClient client(m_Server->Port());
    client.Http().set_read_timeout(15);
    ApiReply login = client.Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", "punctual"}, {"CreateAccount", true}});
    size_t stillOpen = 0;
    for (const auto& connection : slow) stillOpen += connection->IsOpenAndSilent() ? 1 : 0;

    EXPECT_TRUE(login.Ok()) << "no answer while slow clients were connected (status " << login.Status << ")";
    EXPECT_EQ(stillOpen, slow.size()) << "the answer came only after slow connections were dropped";
}

struct DeadlineCase {
    const char* Name;
    std::string Start;    // sent at once
    std::string Trickle;  // then one byte at a time, over and over
    const char* Part;     // named in the refusal
};

TEST_F(SlowClients, ARequestTrickledInIsRefusedAtItsDeadlineWhateverItsPace) {
    RestartServer([](ServerOptions& o) {
        o.HeaderTimeoutSeconds = 1;
        o.BodyTimeoutSeconds = 1;
    });
    const std::string body = json{{"AndroidDeviceId", "slow"}, {"CreateAccount", true}}.dump();
    const std::vector<DeadlineCase> cases = {
        {"head that never ends", "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nX-Pad: ", "a", "head"},
        {"head that stops", "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nHost: x\r\n", "", "head"},
        {"body that never ends",
         "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nContent-Length: 1000\r\n\r\n{", " ", "body"},
        {"body that stops",
         "POST /Client/LoginWithAndroidDeviceID HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\n\r\n" + body.substr(0, 5),
         "", "body"},
    };
    for (const DeadlineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RawConnection connection(m_Server->Port());
        ASSERT_TRUE(connection.Send(c.Start));
        // A byte every tenth of a second would renew any timeout per read, for as long as it lasts.
        RawReply reply;
        for (int i = 0; i < 300 && reply.Status == 0; ++i) {
            if (!c.Trickle.empty()) connection.Send(c.Trickle);
            reply = connection.ReadReply(100ms);
        }
        EXPECT_EQ(reply.Status, 408);
        EXPECT_EQ(reply.Error(), "InvalidRequest");
        EXPECT_NE(reply.Message().find(c.Part), std::string::npos) << reply.Message();
        EXPECT_EQ(reply.Header("Connection"), "close");
    }
    EXPECT_TRUE(NewGuest().Ticket.size() > 0);  // and the server goes on
}

TEST_F(SlowClients, OneAddressHoldsAtMostItsBoundOfConnections) {
    RestartServer([](ServerOptions& o) { o.MaxConnectionsPerAddress = 4; });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(m_Server->Port(), "127.0.0.3"));
        ASSERT_TRUE(held.back()->Send("POST /Cli"));
    }
    RawConnection fifth(m_Server->Port(), "127.0.0.3");
    fifth.Send(RawPost("LoginWithAndroidDeviceID", json{{"AndroidDeviceId", "fifth"}, {"CreateAccount", true}}.dump()));
    RawReply refused = fifth.ReadReply();
    EXPECT_EQ(refused.Status, 429);
    EXPECT_EQ(refused.Error(), "InvalidRequest");
    EXPECT_NE(refused.Message().find("127.0.0.3"), std::string::npos) << refused.Message();

    // Other addresses are not affected.
    RawConnection other(m_Server->Port(), "127.0.0.4");
    other.Send(RawPost("LoginWithAndroidDeviceID", json{{"AndroidDeviceId", "other"}, {"CreateAccount", true}}.dump()));
    EXPECT_EQ(other.ReadReply().Status, 200);

    // A connection that goes frees its place.
    held.pop_back();
    int status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        RawConnection again(m_Server->Port(), "127.0.0.3");
        again.Send(RawPost("LoginWithAndroidDeviceID", json{{"AndroidDeviceId", "again"}, {"CreateAccount", true}}.dump()));
        status = again.ReadReply().Status;
        if (status != 200) std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(status, 200);
}

TEST_F(SlowClients, DefaultBoundLetsOneAddressOpenManyConnections) {
    // The concurrency tests run fifty clients from 127.0.0.1; the default must leave room for them.
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < 60; ++i) {
        open.push_back(std::make_unique<RawConnection>(m_Server->Port()));
        ASSERT_TRUE(open.back()->Send("POST"));
    }
    RawConnection last(m_Server->Port());
    last.Send(RawPost("LoginWithAndroidDeviceID", json{{"AndroidDeviceId", "sixty-first"}, {"CreateAccount", true}}.dump()));
    EXPECT_EQ(last.ReadReply().Status, 200);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
