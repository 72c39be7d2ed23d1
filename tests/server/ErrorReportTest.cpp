// Error reports that a page posts to its backend reach the chat webhook, which only the backend
// knows; what is no report, or one too many, goes nowhere.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/ErrorReportRelay.h"
#include "tests/game/services/WebhookServer.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;
using TestSupport::WebhookServer;

// Each test starts its own webhook and then the server, because the server takes the webhook's URL
// from its options at the start.
class ErrorReportTest : public BackendFixture {
protected:
    void StartWithWebhook(const std::string& url) {
        StartServer(3600, ServerOptions::Simulator::LoopbackOnly, [&](ServerOptions& o) { o.ErrorWebhookUrl = url; });
    }
    // A request that got no answer gives a default ApiReply, and a body that is not JSON gives a
    // discarded value instead of an exception, so the tests can still check the status.
    ApiReply Post(const std::string& body) {
        auto reply = Client().Http().Post("/report/error", body, "application/json");
        if (!reply) return {};
        return {reply->status, json::parse(reply->body, nullptr, false)};
    }
    // The smallest report the endpoint accepts: a string `text` and an array `blocks`. The
    // "(WebGL) " prefix goes into the top `text` only, so expectations on that field must include
    // it.
    static json Report(const std::string& message) {
        return {{"text", "(WebGL) " + message},
                {"blocks", json::array({{{"type", "section"}, {"text", {{"type", "mrkdwn"}, {"text", message}}}}})}};
    }
    // The relay sends on its own thread: wait (bounded) until the webhook holds `count` requests.
    static std::vector<WebhookServer::Request> Received(const WebhookServer& hook, size_t count) {
        // Up to 1000 sleeps of 10 ms, so about ten seconds at worst. On a timeout it returns what
        // has arrived, so callers must check the size before they index.
        for (int i = 0; i < 1000 && hook.Requests().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return hook.Requests();
    }
};

TEST_F(ErrorReportTest, AReportGoesOnToTheWebhookAsTheGameWroteIt) {
    WebhookServer hook;
    StartWithWebhook(hook.Url());
    const json report = Report("The stored save record could not be read (Zoë 🎲)");
    ApiReply reply = Post(report.dump());
    EXPECT_EQ(reply.Status, 202);
    auto got = Received(hook, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Method, "POST");
    EXPECT_EQ(got[0].Path, "/services/hook");
    EXPECT_EQ(got[0].ContentType, "application/json");
    // Compared as parsed JSON, so key order and spacing may differ, while the two-byte ë and the
    // four-byte emoji must come through unchanged.
    EXPECT_EQ(json::parse(got[0].Body), report);
}

TEST_F(ErrorReportTest, WhatIsNoReportIsRefusedAndNotForwarded) {
    WebhookServer hook;
    StartWithWebhook(hook.Url());
    // Each body breaks one condition; the last but one has a good `text`, for example, so only its
    // `blocks` can get it refused.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"text\": "},
        {"an array", "[1, 2]"},
        {"no text", json{{"blocks", json::array()}}.dump()},
        {"text not a string", json{{"text", 5}, {"blocks", json::array()}}.dump()},
        {"blocks not an array", json{{"text", "x"}, {"blocks", "x"}}.dump()},
        {"empty", ""},
    };
    for (const auto& [name, body] : cases) {
        ApiReply reply = Post(body);
        EXPECT_EQ(reply.Status, 400) << name;
        EXPECT_EQ(reply.Error(), "InvalidRequest") << name;
    }
    // One good report after them: it is the only one the webhook sees.
    EXPECT_EQ(Post(Report("after the bad ones").dump()).Status, 202);
    auto got = Received(hook, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(json::parse(got[0].Body)["text"], "(WebGL) after the bad ones");
}

TEST_F(ErrorReportTest, APageInALoopOfErrorsCannotFloodTheChannel) {
    WebhookServer hook;
    StartWithWebhook(hook.Url());
    for (int i = 0; i < ErrorReportRelay::MaxPerMinute; ++i)
        ASSERT_EQ(Post(Report("error " + std::to_string(i)).dump()).Status, 202) << i;
    ApiReply over = Post(Report("one too many").dump());
    EXPECT_EQ(over.Status, 429);
    EXPECT_EQ(Received(hook, ErrorReportRelay::MaxPerMinute).size(), size_t(ErrorReportRelay::MaxPerMinute));
    // A minute later reports go through again.
    AdvanceClock(60'000);
    EXPECT_EQ(Post(Report("a minute later").dump()).Status, 202);
    auto got = Received(hook, ErrorReportRelay::MaxPerMinute + 1);
    // The exact size also shows that the refused report was not merely delayed: it would have made
    // one request more.
    ASSERT_EQ(got.size(), size_t(ErrorReportRelay::MaxPerMinute + 1));
    EXPECT_EQ(json::parse(got.back().Body)["text"], "(WebGL) a minute later");
}

TEST_F(ErrorReportTest, WithoutAWebhookReportsAreCheckedAndDropped) {
    // With an empty URL a page gets the same answers as with a webhook: 202 for a good report, 400
    // for a bad one.
    StartWithWebhook("");
    EXPECT_EQ(Post(Report("nowhere to go").dump()).Status, 202);
    EXPECT_EQ(Post("[]").Status, 400);
    // Only POST is served there.
    auto get = Client().Http().Get("/report/error");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405);
    EXPECT_EQ(get->get_header_value("Allow"), "POST");
}

TEST_F(ErrorReportTest, AWebhookAddressThatIsNoAddressStopsTheStart) {
    // One address without a scheme, one with a scheme other than HTTP, one without a host. The
    // constructor stands outside EXPECT_THROW, so the refusal has to come from Start.
    for (const char* url : {"hooks.example/x", "ftp://hooks.example/x", "http://"}) {
        ServerOptions options = Options();
        options.ErrorWebhookUrl = url;
        BackendServer server(options);
        EXPECT_THROW(server.Start(), std::runtime_error) << url;
    }
}

}  // namespace
}  // namespace Kestrune::Server::Tests
