/*
 * Checks that errors and exceptions given to Logger end in two places, a line in crashes.jsonl and
 * a JSON post to the address in KESTRUNE_ERROR_WEBHOOK_URL, while plain logs and warnings reach
 * neither. Posts finish in the background, so a test logs, drains with DrainWebhookPosts and only
 * then reads the server's requests; crash lines can be read straight after the call. The address
 * lives in the process environment and verbose mode is static, so TearDown resets both.
 */
#include "game/services/Logger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "TempDataDir.h"
#include "WebhookPump.h"
#include "WebhookServer.h"
#include "game/services/Utils.h"
#include "platform/CrashSink.h"

namespace Kestrune {
namespace {

using TestSupport::TempDataDir;
using TestSupport::WebhookServer;

// Every test points the webhook at a loopback address of its own, so a webhook of the build
// never receives test reports.
class LoggerTest : public ::testing::Test {
protected:
    // Tests that expect a delivery call UseWebhook again with a live server; in the others the
    // connection is refused.
    void SetUp() override { UseWebhook(WebhookServer::RefusingUrl()); }
    void TearDown() override {
        // Pending posts are settled first, while the address is still set and the data folder
        // still exists.
        TestSupport::DrainWebhookPosts();
        ::unsetenv("KESTRUNE_ERROR_WEBHOOK_URL");
        Logger::SetVerbose(false);
    }
    // The final 1 makes setenv overwrite, which is needed because SetUp has already set the
    // variable.
    static void UseWebhook(const std::string& url) { ::setenv("KESTRUNE_ERROR_WEBHOOK_URL", url.c_str(), 1); }

    std::vector<nlohmann::ordered_json> Crashes() const {
        if (!std::filesystem::exists(m_Dir.Path() / "crashes.jsonl")) return {};
        return m_Dir.ReadJsonLines("crashes.jsonl");
    }

    TempDataDir m_Dir;
};

// The exact report for an error text: blocks 3 to 6 end after their labels, data is "{}".
std::string ExpectedReportFor(const std::string& message) {
    // Dumping the text as a JSON string adds the outer quotes and escapes inner ones, so a"b
    // becomes "a\"b", while ü stays as plain UTF-8.
    const auto quote = [](const std::string& s) { return nlohmann::json(s).dump(); };
    // The blocks are joined as text because the comparison is byte for byte: a plain
    // nlohmann::json object would sort its keys and put "blocks" before "text".
    const auto block = [&](const std::string& line) {
        return R"({"type":"section","text":{"type":"mrkdwn","text":)" + quote(line) + "}}";
    };
    const std::string platform = Platform::DeviceInfo::PlatformName();
    return R"({"text":)" + quote("(" + platform + ") " + message) + R"(,"blocks":[)" +
           block("*Platform:* " + platform) + "," + block("*Message:* " + message) + "," +
           block("*Stack Trace:* ") + "," + block("*Source:* ") + "," + block("*Target Site:* ") + "," +
           block("*Inner Exception:* ") + "," + block("*Data:* {}") + "," +
           block("*Device name:* " + Platform::DeviceInfo::DeviceName() + "\n*Device model:* " +
                 Platform::DeviceInfo::DeviceModel() + "\nDevice id hash: " + Utils::GetDeviceIdDigest()) +
           "]}";
}

TEST_F(LoggerTest, LogAndLogWarningHaveNoVisibleEffect) {
    WebhookServer webhook;
    UseWebhook(webhook.Url());
    // Taken after the server is up, so a difference later can only come from the two log calls.
    const auto before = m_Dir.Files();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Logger::Log("Saving local data: {\"coins\":100}");
    Logger::LogWarning("Purchase failed");
    // Drained without a condition, since a wait for a request would be waiting for something that
    // must not happen.
    TestSupport::DrainWebhookPosts();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(m_Dir.Files(), before);
    EXPECT_TRUE(webhook.Requests().empty());
}

TEST_F(LoggerTest, VerboseLinesGoToStandardErrorOnly) {
    Logger::SetVerbose(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Logger::Log("hello info");
    Logger::LogWarning("hello warning");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(err.find("hello info"), std::string::npos);
    EXPECT_NE(err.find("hello warning"), std::string::npos);
    EXPECT_TRUE(Crashes().empty());
}

TEST_F(LoggerTest, LogErrorPostsTheExactChatReport) {
    WebhookServer webhook;
    UseWebhook(webhook.Url());
    // The slashes, quotes and ü make the byte comparison cover escaping: only the quotes may gain
    // a backslash.
    const std::string message = "PlayFab error: /Client/LoginWithAndroidDeviceID \"ServiceUnavailable\" ü";
    Logger::LogError(message);
    TestSupport::DrainWebhookPosts([&] { return !webhook.Requests().empty(); });

    const auto requests = webhook.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_EQ(requests[0].Path, "/services/hook");
    EXPECT_EQ(requests[0].ContentType, "application/json");
    EXPECT_EQ(requests[0].Body, ExpectedReportFor(message));
    // The device id is a guest's only secret: the report names it by a short hash only.
    ASSERT_FALSE(Utils::GetDeviceId().empty());
    // Searching for an empty text finds it at position 0, so with an empty id this would fail
    // whatever the body holds.
    EXPECT_EQ(requests[0].Body.find(Utils::GetDeviceId()), std::string::npos);
    EXPECT_EQ(Utils::GetDeviceIdDigest().size(), 12u);
}

// A full disk: the reports wait in memory, and the first report that finds room writes them, in order.
TEST_F(LoggerTest, CrashReportsWaitWhileTheDiskIsFullAndAreWrittenInOrder) {
    const auto file = m_Dir.Path() / "crashes.jsonl";
    std::filesystem::create_symlink("/dev/full", file);  // every write: no space left on the device
    Logger::LogError("while full 1");
    Logger::LogError("while full 2");
    EXPECT_EQ(Platform::CrashSink::Waiting(), 2u);
    // False means that reports are still waiting. The failed attempt must not drop them, as both
    // are expected in the file further down.
    EXPECT_FALSE(Platform::CrashSink::WriteWaiting());
    // This removes the link and not the device behind it, so the next report creates a regular
    // file.
    std::filesystem::remove(file);  // room again
    // The two waiting reports have to be written before this one, or the order below would be
    // broken.
    Logger::LogError("with room");
    std::vector<std::string> messages;
    for (const auto& line : Crashes()) messages.push_back(line["message"]);
    EXPECT_EQ(messages, (std::vector<std::string>{"while full 1", "while full 2", "with room"}));
    EXPECT_EQ(Platform::CrashSink::Waiting(), 0u);

    // Past what memory holds, the count of the lost ones is written instead.
    std::filesystem::remove(file);
    std::filesystem::create_symlink("/dev/full", file);
    // The first MaxWaiting reports are kept and the last 3 are only counted, so it is the newest
    // that are lost.
    for (size_t i = 0; i < Platform::CrashSink::MaxWaiting + 3; ++i) Logger::LogError("flood " + std::to_string(i));
    std::filesystem::remove(file);
    EXPECT_TRUE(Platform::CrashSink::WriteWaiting());
    const auto crashes = Crashes();
    // One line for each kept report plus a single closing line that gives the number lost.
    ASSERT_EQ(crashes.size(), Platform::CrashSink::MaxWaiting + 1);
    EXPECT_EQ(crashes.front()["message"], "flood 0");
    EXPECT_EQ(crashes.back()["type"], "Kestrune.LostReports");
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(crashes.back()["message"].get<std::string>().rfind("3 crash reports were lost", 0), 0u);
}

TEST_F(LoggerTest, LogErrorRecordsOneNonFatalCrashLine) {
    Logger::LogError("first");
    Logger::LogError("second");
    const auto crashes = Crashes();
    ASSERT_EQ(crashes.size(), 2u);
    EXPECT_EQ(crashes[0]["message"], "first");
    EXPECT_EQ(crashes[0]["fatal"], false);
    EXPECT_EQ(crashes[0]["type"], "Kestrune.Exception");
    // LogError gets a text and no exception, so the field is present but empty.
    EXPECT_EQ(crashes[0]["stack_trace"], "");
    EXPECT_EQ(crashes[1]["message"], "second");
    EXPECT_TRUE(crashes[1].contains("time"));
}

TEST_F(LoggerTest, LogExceptionReportsEveryPartOfTheException) {
    WebhookServer webhook;
    UseWebhook(webhook.Url());
    Exception e("Cloud load failed", "Kestrune.PlayFab", "PlayFabManager.LoadData");
    e.InnerException = std::make_shared<Exception>("key 'CN' missing");
    // Entered as function, then attempt, but the posted data block is expected in key order, with
    // attempt first.
    e.Data = {{"function", "loadInitialData"}, {"attempt", "2"}};
    e.CaptureStackTrace();
#if defined(__GLIBC__)
    EXPECT_NE(e.StackTrace.find("   at "), std::string::npos);
#endif
    Logger::LogException(e);
    TestSupport::DrainWebhookPosts([&] { return !webhook.Requests().empty(); });

    const auto requests = webhook.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto report = nlohmann::ordered_json::parse(requests[0].Body);
    EXPECT_EQ(report["text"], "(" + Platform::DeviceInfo::PlatformName() + ") Cloud load failed");
    // The indexes below count from 0: block 0 holds the platform and block 7 the device, so 1 to 6
    // are the parts taken from the exception.
    ASSERT_EQ(report["blocks"].size(), 8u);
    const std::pair<int, std::string> lines[] = {
        {1, "*Message:* Cloud load failed"},
        {2, "*Stack Trace:* " + e.StackTrace},
        {3, "*Source:* Kestrune.PlayFab"},
        {4, "*Target Site:* PlayFabManager.LoadData"},
        {5, "*Inner Exception:* Kestrune.Exception: key 'CN' missing"},
        {6, R"(*Data:* {"attempt":"2","function":"loadInitialData"})"},
    };
    for (const auto& [index, line] : lines) EXPECT_EQ(report["blocks"][index]["text"]["text"], line) << index;

    const auto crashes = Crashes();
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0]["source"], "Kestrune.PlayFab");
    EXPECT_EQ(crashes[0]["stack_trace"], e.StackTrace);
    EXPECT_EQ(crashes[0]["target_site"], "PlayFabManager.LoadData");
    // The inner exception is flattened to one text, its type name, a colon and its message, the
    // same in the post and in the crash line.
    EXPECT_EQ(crashes[0]["inner_exception"], "Kestrune.Exception: key 'CN' missing");
    EXPECT_EQ(crashes[0]["data"]["function"], "loadInitialData");
}

TEST_F(LoggerTest, StandardExceptionsKeepTheirMessageAndOurOwnKeepEverything) {
    Logger::LogException(std::out_of_range("vector index 7"));
    Exception own("bomb slot", "Kestrune.Battle");
    own.Data["slot"] = "3";
    // The cast selects the overload for std::exception. Source and data can still arrive only if
    // the logger looks at the object's real type.
    Logger::LogException(static_cast<const std::exception&>(own));
    const auto crashes = Crashes();
    ASSERT_EQ(crashes.size(), 2u);
    EXPECT_EQ(crashes[0]["message"], "vector index 7");
    EXPECT_EQ(crashes[1]["source"], "Kestrune.Battle");
    EXPECT_EQ(crashes[1]["data"]["slot"], "3");
}

TEST_F(LoggerTest, FailingWebhookIsSilentAndNeverLoops) {
    struct Case {
        const char* name;
        int status;  // 0: nothing listens, the connection is refused
    } cases[] = {{"refused", 0}, {"server error", 500}, {"bad request", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server lives for one pass of the loop and is created only for a nonzero status, so
        // the refused case runs without any.
        std::optional<WebhookServer> webhook;
        if (c.status) webhook.emplace(c.status);
        UseWebhook(webhook ? webhook->Url() : WebhookServer::RefusingUrl());
        // The cases share one crash file, so each compares with its own starting count: the second
        // goes from 1 line to 2.
        const size_t crashesBefore = Crashes().size();

        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Logger::LogError("report that fails");
        // Drained while the output is still captured, so a message printed when the post fails
        // would be caught too.
        TestSupport::DrainWebhookPosts();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(Crashes().size(), crashesBefore + 1);  // the error itself, nothing about the post
        if (webhook) {
            // Exactly one request even after status 500 or 400: a failed post is not sent again,
            // and its failure is not reported as a new error.
            EXPECT_EQ(webhook->Requests().size(), 1u);
        }
    }
}

TEST_F(LoggerTest, WebhookAddressNeverAppearsInOutput) {
    WebhookServer webhook;
    const std::string secret = webhook.Url() + "?token=T0KEN-XYZ";
    UseWebhook(secret);
    // Verbose mode writes to standard error, so an address slipped into a log line would show up
    // in the captured text.
    Logger::SetVerbose(true);
    ::testing::internal::CaptureStderr();
    Logger::LogError("boom");
    TestSupport::DrainWebhookPosts([&] { return !webhook.Requests().empty(); });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("T0KEN"), std::string::npos);
    EXPECT_EQ(m_Dir.Read("crashes.jsonl").find("T0KEN"), std::string::npos);
    // The one request proves that the post really went out, so the searches for the marker did not
    // pass merely because nothing was sent.
    ASSERT_EQ(webhook.Requests().size(), 1u);
    EXPECT_EQ(webhook.Requests()[0].Body.find("T0KEN"), std::string::npos);
}

}  // namespace
}  // namespace Kestrune
