// A change whose reply is lost on the way back is sent once more with its request id, and the
// backend makes it once; reads are never sent again.
#include <gtest/gtest.h>

#include "BackendClientFixture.h"

namespace Kestrune::PlayFab::Testing {
namespace {

using nlohmann::json;

class RequestRetryTest : public BackendClientTest {};

TEST_F(RequestRetryTest, AChangeWhoseReplyWasLostIsMadeOnceAndAnswered) {
    SignInAs("retrier");
    struct Case {
        const char* Name;
        const char* Operation;
        std::function<bool()> Call;  // whether the game got its answer
        std::function<void(RequestRetryTest&)> Check;  // the backend made the change once
    };
    const Case cases[] = {
        {"a purchase", "PurchaseItem", [this] { return Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN")).has_value(); },
         [](RequestRetryTest& t) { EXPECT_EQ(t.Balance("CN"), 450); }},
        {"a bomb used", "ConsumeItem",
         [this] { return Run(PlayFabApiService::ConsumeItem(BombInstanceId(), 1)).has_value(); },
         [](RequestRetryTest& t) {
             // Kept: a range over a part of the temporary reply would outlive it.
             const auto inventory = t.Backend("GetUserInventory");
             for (const auto& item : inventory.at("data").at("Inventory")) {
                 if (item.at("ItemClass") == "Bomb") {
                     EXPECT_EQ(item.at("RemainingUses"), 4);  // 4 + 1 bought, 1 used
                 }
             }
         }},
        {"user data", "UpdateUserData",
         [this] { return Run(PlayFabApiService::UpdateUserDataAsync({{"ActiveDiceId", "dice_design_1"}})).has_value(); },
         [](RequestRetryTest& t) {
             // The purchase above set no data: the first write of the account is version 1.
             EXPECT_EQ(t.Backend("UpdateUserData", {{"Data", {{"probe", "1"}}}}).at("data").at("DataVersion"), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Proxy->Clear();
        // The backend makes the change, then the connection is cut before its reply.
        m_Proxy->Inject(c.Operation, {200, "", true, true, 1});
        m_SyncFailed = 0;
        EXPECT_TRUE(c.Call());
        Drain();
        EXPECT_EQ(m_SyncFailed, 0);
        std::vector<RecordingProxy::Sent> sent;
        for (const auto& r : m_Proxy->Requests())
            if (r.Operation == c.Operation) sent.push_back(r);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_FALSE(sent[0].RequestId.empty());
        EXPECT_EQ(sent[1].RequestId, sent[0].RequestId);
        EXPECT_EQ(sent[1].Body, sent[0].Body);
        c.Check(*this);
    }
}

TEST_F(RequestRetryTest, ReadsAreSentOnceAndEveryChangeHasAnIdOfItsOwn) {
    SignInAs("reader");
    m_Proxy->Clear();
    m_Proxy->Inject("GetUserInventory", {200, "", false, true, 1});
    EXPECT_FALSE(Run(PlayFabApiService::GetPlayerInventoryAsync()).has_value());
    Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN"));
    Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN"));
    Drain();
    const auto sent = m_Proxy->Requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Operation, "GetUserInventory");
    EXPECT_TRUE(sent[0].RequestId.empty());
    EXPECT_NE(sent[1].RequestId, sent[2].RequestId);
    EXPECT_EQ(Balance("CN"), 400);
}

TEST_F(RequestRetryTest, AChangeLostTwiceIsReportedOnce) {
    SignInAs("unlucky");
    m_Proxy->Clear();
    m_Proxy->Inject("PurchaseItem", {200, "", false, true, 2});
    m_SyncFailed = 0;
    LogCapture capture;
    EXPECT_FALSE(Run(PlayFabApiService::PurchaseItem("bomb_0", 50, "CN")).has_value());
    Drain();
    const auto lines = capture.Stop();
    EXPECT_EQ(m_SyncFailed, 1);
    ASSERT_EQ(lines.size(), 1u) << capture.Raw();
    EXPECT_EQ(lines[0].Text.rfind("/Client/PurchaseItem: The backend could not be reached", 0), 0u) << lines[0].Text;
    EXPECT_EQ(m_Proxy->Requests().size(), 2u);
    EXPECT_EQ(Balance("CN"), 500);  // neither copy reached the backend
}

// The device id is a guest's only secret: a device login that fails (refused, then unreachable)
// leaves it in no log line and no crash report; only its short hash may appear.
TEST_F(RequestRetryTest, TheDeviceIdIsNeverLogged) {
    const std::string id = Utils::GetDeviceId();
    ASSERT_FALSE(id.empty());
    LogCapture capture;
    m_Proxy->Inject("LoginWithAndroidDeviceID", {400, R"({"code":400,"status":"BadRequest","error":"InvalidDeviceID",
        "errorCode":1060,"errorMessage":"refused"})"});
    EXPECT_FALSE(Run(PlayFabApiService::LoginWithDeviceIDAsync()));
    m_Proxy->StopInjecting();
    BackendConfig::Configure("http://127.0.0.1:" + std::to_string(ClosedPort()), "KESTRUNE");
    EXPECT_FALSE(Run(PlayFabApiService::LoginWithDeviceIDAsync()));
    Drain();
    const auto lines = capture.Stop();
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(capture.Raw().find(id), std::string::npos);
    std::ifstream crashes(m_Dir / "crashes.jsonl");
    std::stringstream all;
    all << crashes.rdbuf();
    EXPECT_FALSE(all.str().empty());
    EXPECT_EQ(all.str().find(id), std::string::npos);
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
