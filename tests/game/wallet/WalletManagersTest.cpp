#include <string>
#include <vector>

#include "../backend/BackendClientFixture.h"
#include "game/wallet/CoinsManager.h"
#include "game/wallet/GemsManager.h"

namespace Kestrune::PlayFab::Testing {
namespace {

using DataPersistence::SaveData;
using Managers::CoinsManager;
using Managers::GemsManager;
using json = nlohmann::json;

// The wallet managers against the real save record and the real local backend.
class WalletManagersTest : public BackendClientTest {
protected:
    void SetUp() override {
        BackendClientTest::SetUp();
        m_Coins = CoinsManager::OnCountChanged().Subscribe([this](int v) { m_CoinEvents.push_back(v); });
        m_Gems = GemsManager::OnCountChanged().Subscribe([this](int v) { m_GemEvents.push_back(v); });
    }
    void TearDown() override {
        m_Coins.Unsubscribe();
        m_Gems.Unsubscribe();
        BackendClientTest::TearDown();
    }
    // What the record on disk holds, through a fresh load.
    DataPersistence::GameState Stored() {
        SaveData::LoadLocal();
        return SaveData::State();
    }
    std::vector<RecordingProxy::Sent> Sent(const std::string& operation) {
        std::vector<RecordingProxy::Sent> out;
        for (const auto& r : m_Proxy->Requests())
            if (r.Operation == operation) out.push_back(r);
        return out;
    }

    Engine::Subscription m_Coins, m_Gems;
    std::vector<int> m_CoinEvents, m_GemEvents;
};

// Every change is clamped to 0..999999, written to the record and announced; a credit counts in
// full towards the earnings (also into a full wallet) and sends the statistics; the backend is
// credited the clamped amount, and debited only when the balance before the spend covers it.
TEST_F(WalletManagersTest, ChangesAreClampedSavedAnnouncedAndSentAsThePartsSay) {
    SignInAs("wallet-table");
    enum Op { AddCoins, UseCoins, AddGems, UseGems };
    struct Case {
        const char* Name;
        int Start;
        Op What;
        int Amount;
        int Expected;
        int EarningsGained;
        int Credited;  // amount of the backend credit; 0 none
        int Debited;   // amount of the backend debit; 0 none
        bool StatsSent;
    } cases[] = {
        {"add 0 coins", 500, AddCoins, 0, 500, 0, 0, 0, true},
        {"add -50 coins", 500, AddCoins, -50, 450, 0, 0, 0, true},
        {"add 100 coins 50 below the top", 999949, AddCoins, 100, 999999, 100, 100, 0, true},
        {"add 100 coins into a full wallet", 999999, AddCoins, 100, 999999, 100, 100, 0, true},
        {"add more coins than the wallet holds", 10, AddCoins, 2000000, 999999, 999999, 999999, 0, true},
        {"spend 100 of 150 coins", 150, UseCoins, 100, 50, 0, 0, 100, false},
        {"spend 100 of 60 coins", 60, UseCoins, 100, 0, 0, 0, 0, false},
        {"spend 100 of 100 coins", 100, UseCoins, 100, 0, 0, 0, 100, false},
        {"add 10 gems", 5, AddGems, 10, 15, 0, 10, 0, false},
        {"add 10 gems near the top", 999995, AddGems, 10, 999999, 0, 10, 0, false},
        {"spend 30 of 20 gems", 20, UseGems, 30, 0, 0, 0, 0, false},
        {"spend 5 of 20 gems", 20, UseGems, 5, 15, 0, 0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool coins = c.What == AddCoins || c.What == UseCoins;
        int& balance = coins ? SaveData::State().Currency.Coins : SaveData::State().Currency.Gems;
        balance = c.Start;
        SaveData::SaveLocal();
        const int earningsBefore = SaveData::State().Player.TotalEarnings;
        Drain();
        m_Proxy->Clear();
        m_CoinEvents.clear();
        m_GemEvents.clear();

        switch (c.What) {
            case AddCoins: CoinsManager::Add(c.Amount); break;
            case UseCoins: CoinsManager::Use(c.Amount); break;
            case AddGems: GemsManager::Add(c.Amount); break;
            case UseGems: GemsManager::Use(c.Amount); break;
        }
        EXPECT_EQ(coins ? CoinsManager::Get() : GemsManager::Get(), c.Expected);
        const std::vector<int> announced = c.Expected == c.Start ? std::vector<int>{} : std::vector<int>{c.Expected};
        EXPECT_EQ(coins ? m_CoinEvents : m_GemEvents, announced);
        EXPECT_TRUE((coins ? m_GemEvents : m_CoinEvents).empty());
        EXPECT_EQ(SaveData::State().Player.TotalEarnings, earningsBefore + c.EarningsGained);

        Drain();
        const std::string code = coins ? "CN" : "GM";
        const auto credits = Sent("AddUserVirtualCurrency");
        if (c.Credited) {
            ASSERT_EQ(credits.size(), 1u);
            EXPECT_EQ(credits[0].Body, (json{{"VirtualCurrency", code}, {"Amount", c.Credited}}));
        } else {
            EXPECT_TRUE(credits.empty());
        }
        const auto debits = Sent("SubtractUserVirtualCurrency");
        if (c.Debited) {
            ASSERT_EQ(debits.size(), 1u);
            EXPECT_EQ(debits[0].Body, (json{{"VirtualCurrency", code}, {"Amount", c.Debited}}));
        } else {
            EXPECT_TRUE(debits.empty());
        }
        const auto stats = Sent("UpdatePlayerStatistics");
        EXPECT_EQ(stats.size(), c.StatsSent ? 1u : 0u);
        if (c.StatsSent && !stats.empty()) {
            const json& list = stats[0].Body.at("Statistics");
            ASSERT_EQ(list.size(), 9u);
            EXPECT_EQ(list[0], (json{{"StatisticName", "TotalEarnings"}, {"Value", earningsBefore + c.EarningsGained}}));
            EXPECT_EQ(list[8].at("StatisticName"), "XP");
        }

        // What was announced is what the record on disk holds.
        const auto stored = Stored();
        EXPECT_EQ(coins ? stored.Currency.Coins : stored.Currency.Gems, c.Expected);
        EXPECT_EQ(stored.Player.TotalEarnings, earningsBefore + c.EarningsGained);
    }
}

// After a session of spending and earning that stays inside the range, the backend holds the
// same balances and statistics as the device.
TEST_F(WalletManagersTest, BackendBalancesFollowTheLocalOnesThroughASession) {
    SignInAs("wallet-session");
    ASSERT_TRUE(Run(PlayFabManager::LoadData()));
    ASSERT_EQ(CoinsManager::Get(), 500);
    ASSERT_EQ(GemsManager::Get(), 0);

    CoinsManager::Use(100);  // an entry fee
    CoinsManager::Add(200);  // a win of two seats
    GemsManager::Add(10);    // a watched advertisement
    CoinsManager::Use(50);   // a bomb
    GemsManager::Use(4);
    CoinsManager::Add(100);
    CoinsManager::Use(100);
    GemsManager::Add(10);
    Drain();

    EXPECT_EQ(CoinsManager::Get(), 550);
    EXPECT_EQ(GemsManager::Get(), 16);
    EXPECT_EQ(Balance("CN"), CoinsManager::Get());
    EXPECT_EQ(Balance("GM"), GemsManager::Get());
    EXPECT_EQ(m_SyncFailed, 0);

    EXPECT_EQ(SaveData::State().Player.TotalEarnings, 300);

    // The next sign-in's load replaces the local values with the backend's: nothing moves.
    ASSERT_TRUE(Run(PlayFabManager::LoadData()));
    EXPECT_EQ(CoinsManager::Get(), 550);
    EXPECT_EQ(GemsManager::Get(), 16);
    EXPECT_EQ(SaveData::State().Player.TotalEarnings, 300);
}

// Offline, or signed out, the spend and the credit are kept on the device and the sync-failed
// notification is raised; nothing is lost locally.
TEST_F(WalletManagersTest, OfflineChangesStayLocalAndRaiseSyncFailed) {
    struct Case {
        const char* Name;
        bool SignedIn;
        bool Offline;
    } cases[] = {{"offline", true, true}, {"signed out", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClientApiTransport::ForgetAllCredentials();
        if (c.SignedIn) SignInAs(std::string("wallet-") + c.Name);
        Utils::ForceOffline(c.Offline);
        SaveData::State().Currency = {500, 20};
        SaveData::SaveLocal();
        Drain();
        m_Proxy->Clear();
        m_SyncFailed = 0;

        CoinsManager::Use(100);
        const int afterSpend = m_SyncFailed;
        CoinsManager::Add(40);
        GemsManager::Use(5);
        Drain();

        EXPECT_GE(afterSpend, 1) << "the spend itself raised it";
        EXPECT_GE(m_SyncFailed, 3);
        EXPECT_TRUE(m_Proxy->Requests().empty());
        const auto stored = Stored();
        EXPECT_EQ(stored.Currency.Coins, 440);
        EXPECT_EQ(stored.Currency.Gems, 15);
        Utils::ForceOffline(false);
    }
}

}  // namespace
}  // namespace Kestrune::PlayFab::Testing
