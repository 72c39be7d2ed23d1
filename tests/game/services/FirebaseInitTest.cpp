/*
 * Runs FirebaseInit::Init against a Firebase layer whose dependency status and start failure the
 * tests choose, then checks the token, the analytics events and the crash log it leaves. The token
 * takes two steps to arrive: the background worker has to finish, then a frame of the runner has
 * to pass on the main thread. The status and failure switches are static, so TearDown puts them
 * back for the next test.
 */
#include "game/services/FirebaseInit.h"

#include <gtest/gtest.h>

#include <regex>

#include "TempDataDir.h"
#include "WebhookPump.h"
#include "WebhookServer.h"
#include "engine/core/HeadlessRunner.h"
#include "game/session/Session.h"
#include "platform/AnalyticsSink.h"
#include "platform/FirebaseApp.h"
#include "platform/PushService.h"

namespace Kestrune {
namespace {

using Platform::DependencyStatus;
using Platform::FirebaseApp;
using TestSupport::TempDataDir;

class FirebaseInitTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The worker must be done with this test's data folder before it goes.
        FirebaseApp::WaitForBackgroundWork();
        FirebaseApp::SetDependencyStatus(DependencyStatus::Available);
        FirebaseApp::SetStartFailure(false);
        ::unsetenv("KESTRUNE_ERROR_WEBHOOK_URL");
    }

    // A missing analytics.jsonl counts as no events, so a test can expect an empty list even when
    // nothing was ever logged.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        if (!std::filesystem::exists(m_Dir.Path() / "analytics.jsonl")) return names;
        for (const auto& e : m_Dir.ReadJsonLines("analytics.jsonl")) names.push_back(e["name"]);
        return names;
    }

    // Members are destroyed in reverse order, so the folder outlives both the session and the
    // runner.
    TempDataDir m_Dir;
    Session m_Session;  // the token goes with it
    Engine::HeadlessRunner m_Runner{3};
};

TEST_F(FirebaseInitTest, AvailableServicesLogLoginAndTheTokenArrivesOnTheMainThread) {
    Platform::AnalyticsSink::SetCollectionEnabled(false);  // Init switches collection back on
    FirebaseInit* firebase = FirebaseInit::Instance();
    ASSERT_NE(firebase, nullptr);
    firebase->Init();

    // The worker has answered, but only a frame of the main thread stores the token.
    FirebaseApp::WaitForBackgroundWork();
    EXPECT_EQ(FirebaseInit::Token(), "");
    m_Runner.Step();
    const std::string token = FirebaseInit::Token();
    // 22 characters, a colon, APA91b and 134 more characters make a token of 163.
    EXPECT_TRUE(std::regex_match(token, std::regex("[A-Za-z0-9_-]{22}:APA91b[A-Za-z0-9_-]{134}"))) << token;
    EXPECT_EQ(m_Dir.Read("push_token"), token + "\n");
    EXPECT_EQ(EventNames(), std::vector<std::string>{Platform::AnalyticsSink::PredefinedLoginEvent});

    // The splash screen comes again (a sign-out): login logged again, the install keeps its token,
    // even for a new process.
    FirebaseInit::ClearTokenForTesting();
    firebase->Init();
    FirebaseApp::WaitForBackgroundWork();  // headless frames take no real time
    m_Runner.Step();
    EXPECT_EQ(FirebaseInit::Token(), token);
    // The log file is appended to within one test, so the login of the first Init is still in
    // front of the second.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"login", "login"}));
}

TEST_F(FirebaseInitTest, UnavailableServicesStopAtTheCheck) {
    // The three statuses share one data folder that is not emptied in between, so a file or event
    // left by one would also fail the next.
    for (DependencyStatus status :
         {DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableOther}) {
        SCOPED_TRACE(static_cast<int>(status));
        FirebaseApp::SetDependencyStatus(status);
        FirebaseInit::Instance()->Init();
        FirebaseApp::WaitForBackgroundWork();
        // Frames are stepped although no token is expected: a token handed over by mistake would
        // only show up after one.
        m_Runner.StepFrames(3);
        EXPECT_EQ(FirebaseInit::Token(), "");
        EXPECT_TRUE(EventNames().empty());
        EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "push_token"));
    }
}

TEST_F(FirebaseInitTest, ACheckThatCannotStartIsReportedAsAnException) {
    TestSupport::WebhookServer webhook;
    ::setenv("KESTRUNE_ERROR_WEBHOOK_URL", webhook.Url().c_str(), 1);
    FirebaseApp::SetStartFailure(true);
    FirebaseInit::Instance()->Init();
    TestSupport::DrainWebhookPosts([&] { return !webhook.Requests().empty(); });

    const auto crashes = m_Dir.ReadJsonLines("crashes.jsonl");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["message"], "Firebase dependency check could not be started");
    EXPECT_EQ(crashes[0]["source"], "Kestrune.FirebaseInit");
    EXPECT_EQ(crashes[0]["target_site"], "FirebaseInit::Init");
    const auto posts = webhook.Requests();
    // The failure goes out by both routes, one crash line and one post, and neither may be
    // doubled.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].Body.find("Firebase dependency check could not be started"), std::string::npos);
    m_Runner.StepFrames(2);
    EXPECT_EQ(FirebaseInit::Token(), "");
}

}  // namespace
}  // namespace Kestrune
