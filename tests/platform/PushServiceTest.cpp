/*
 * Exercises the push token file and the message handlers of PushService. The token tests first put
 * a TempDataDir in place, then compare what GetToken returns with the push_token file inside it.
 * The asynchronous request must give that same token, but on another thread. Message delivery is
 * observed through counters that the handlers capture.
 */
#include "platform/PushService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <thread>

#include "game/services/TempDataDir.h"
#include "platform/FirebaseApp.h"

namespace Kestrune::Platform {
namespace {

using TestSupport::TempDataDir;

TEST(PushServiceTest, OneTokenPerInstallKeptAcrossRuns) {
    TempDataDir dir;
    const std::string token = PushService::GetToken();
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(PushService::GetToken(), token);  // every run reads the same file
    EXPECT_EQ(dir.Read("push_token"), token + "\n");
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"push_token"});  // no temp file left
    {
        // The nested directory takes over while it lives, so a different token comes back; after
        // the block the first directory counts again.
        TempDataDir other;  // another install
        EXPECT_NE(PushService::GetToken(), token);
    }
    EXPECT_EQ(PushService::GetToken(), token);
}

TEST(PushServiceTest, AFileThatHoldsNoTokenIsKeptAsideAndReplaced) {
    for (const char* content : {"", "not a token at all!", "short:1"}) {
        SCOPED_TRACE(content);
        TempDataDir dir;
        std::ofstream(dir.Path() / "push_token") << content;
        const std::string token = PushService::GetToken();
        EXPECT_GE(token.size(), 32u);
        EXPECT_EQ(dir.Read("push_token"), token + "\n");
        // GetToken succeeds with a new token and still leaves a message in LastError about the old
        // content.
        EXPECT_NE(PushService::LastError().find("kept as"), std::string::npos) << PushService::LastError();
        int asides = 0;
        for (const auto& name : dir.Files())
            if (name.rfind("push_token.corrupt-", 0) == 0) {
                ++asides;
                EXPECT_EQ(dir.Read(name), content);  // nothing lost
            }
        EXPECT_EQ(asides, 1);
    }
}

TEST(PushServiceTest, TokenRepliesComeOnTheWorkerThread) {
    TempDataDir dir;
    std::promise<std::pair<std::string, std::thread::id>> reply;
    PushService::GetTokenAsync([&](std::string token) { reply.set_value({token, std::this_thread::get_id()}); });
    auto [token, thread] = reply.get_future().get();
    // get() can return while the callback is still finishing, and the callback refers to the local
    // promise, so the worker is waited for.
    FirebaseApp::WaitForBackgroundWork();
    EXPECT_EQ(token, PushService::GetToken());
    EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(PushServiceTest, MessagesReachSubscribedHandlersOnly) {
    int first = 0, second = 0;
    // Adds 1 for a message with k and 100 for one without, so a delivery after unsubscribing would
    // give 101.
    const int a = PushService::SubscribeMessageReceived([&](const PushMessage& m) { first += m.Data.count("k") ? 1 : 100; });
    const int b = PushService::SubscribeMessageReceived([&](const PushMessage&) { ++second; });
    PushService::DeliverMessage({"sender", {{"k", "v"}}});
    PushService::UnsubscribeMessageReceived(a);
    PushService::DeliverMessage({"sender", {}});
    PushService::UnsubscribeMessageReceived(b);
    PushService::DeliverMessage({"sender", {}});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace Kestrune::Platform
