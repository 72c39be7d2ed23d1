// Many clients at once, on one server or spread over several sharing one PostgreSQL database:
// every acknowledged change is counted exactly once.
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

using BackendConcurrency = BackendFixture;

// Each field is changed by the ten threads that share the account, so the counters are atomic.
// They take in only changes whose reply was a success; the starting balance plus these sums is
// what the server must show at the end.
struct AccountTotals {
    Session Login;
    std::atomic<int64_t> Coins{0};
    std::atomic<int64_t> Gems{0};
    // Net uses: a purchase adds one and a consumed bomb takes one away. It can go below zero,
    // because a new guest already owns four uses that clients may spend.
    std::atomic<int64_t> Bombs{0};
};

Session NewGuest(ApiClient& client, const std::string& deviceId) {
    ApiReply reply = client.Call("LoginWithAndroidDeviceID", {{"AndroidDeviceId", deviceId}, {"CreateAccount", true}});
    EXPECT_TRUE(reply.Ok()) << reply.Body.dump();
    if (!reply.Ok()) return {};
    return {reply.Data()["PlayFabId"], reply.Data()["SessionTicket"]};
}

// Client c sends to ports[c % ports.size()], for account c % 5, so with several servers each
// account's changes come through all of them at once.
void FiftyClientsLeaveBalancesEqualToTheAcknowledgedChanges(const std::vector<int>& ports) {
    constexpr int Clients = 50;
    constexpr int RequestsPerClient = 200;
    constexpr int Accounts = 5;  // ten clients share each account, so their changes interleave

    // Built at its full size at once: atomics can be neither copied nor moved, so a vector of
    // these structs cannot grow. The threads also keep references to the elements.
    std::vector<AccountTotals> accounts(Accounts);
    ApiClient setup(ports.front());
    for (int a = 0; a < Accounts; ++a) accounts[a].Login = NewGuest(setup, "concurrent-" + std::to_string(a));

    // A request without an answer may or may not have changed the account, so exact balances can
    // be demanded only when this count stays zero.
    std::atomic<int> unanswered{0};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            AccountTotals& account = accounts[c % Accounts];
            const std::string& ticket = account.Login.Ticket;
            ApiClient client(ports[c % ports.size()]);
            std::mt19937 random(1000 + c);
            // The bomb instance this client saw last. Another client of the account may use it up
            // first, which is why ConsumeItem below may be refused.
            std::string bomb;
            // True only for an acknowledged change, the one case in which callers adjust the
            // totals. A refusal named in the allowed list yields false without being counted as
            // unexpected.
            auto expect = [&](const ApiReply& reply, std::initializer_list<const char*> allowed) {
                if (reply.Status == 0) {
                    ++unanswered;
                    return false;
                }
                if (reply.Ok()) return true;
                for (const char* error : allowed) {
                    if (reply.Error() == error) return false;
                }
                ++unexpected;
                ADD_FAILURE() << reply.Body.dump();
                return false;
            };
            for (int n = 0; n < RequestsPerClient; ++n) {
                int pick = static_cast<int>(random() % 100);
                if (pick < 30) {
                    int amount = 1 + static_cast<int>(random() % 20);
                    if (expect(client.Call("AddUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", amount}}, ticket), {}))
                        account.Coins += amount;
                } else if (pick < 50) {
                    int amount = 1 + static_cast<int>(random() % 40);
                    if (expect(client.Call("SubtractUserVirtualCurrency", {{"VirtualCurrency", "CN"}, {"Amount", amount}}, ticket),
                               {"InsufficientFunds"}))
                        account.Coins -= amount;
                } else if (pick < 60) {
                    int amount = 1 + static_cast<int>(random() % 5);
                    if (expect(client.Call("AddUserVirtualCurrency", {{"VirtualCurrency", "GM"}, {"Amount", amount}}, ticket), {}))
                        account.Gems += amount;
                } else if (pick < 70) {
                    ApiReply reply = client.Call("PurchaseItem", {{"ItemId", "bomb_0"}, {"VirtualCurrency", "CN"}, {"Price", 50}}, ticket);
                    if (expect(reply, {"InsufficientFunds"})) {
                        account.Coins -= 50;
                        account.Bombs += 1;
                        bomb = reply.Data()["Items"][0]["ItemInstanceId"];
                    }
                } else if (pick < 80) {
                    // Without a known bomb the turn passes with nothing sent, so a client may make
                    // fewer than RequestsPerClient calls.
                    if (bomb.empty()) continue;
                    if (expect(client.Call("ConsumeItem", {{"ItemInstanceId", bomb}, {"ConsumeCount", 1}}, ticket),
                               {"ItemNotFound", "NoRemainingUses"}))
                        account.Bombs -= 1;
                } else if (pick < 90) {
                    ApiReply reply = client.Call("GetUserInventory", json::object(), ticket);
                    if (expect(reply, {})) {
                        // Read while other clients are spending, so this can catch an overdraft
                        // that later credits would hide from the final check.
                        EXPECT_GE(reply.Data()["VirtualCurrency"]["CN"].get<int64_t>(), 0);
                        for (const json& item : reply.Data()["Inventory"]) {
                            if (item["ItemClass"] == "Bomb") bomb = item["ItemInstanceId"];
                        }
                    }
                } else {
                    json stats = {{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", n}}}}};
                    expect(client.Call("UpdatePlayerStatistics", stats, ticket), {});
                }
            }
        });
    }
    for (auto& t : threads) t.join();

    EXPECT_EQ(unanswered.load(), 0);
    EXPECT_EQ(unexpected.load(), 0);
    // The guests logged in through the first port; reading through the last shows, with several
    // servers, that a balance does not depend on which one is asked.
    ApiClient check(ports.back());
    for (auto& account : accounts) {
        ApiReply reply = check.Call("GetUserInventory", json::object(), account.Login.Ticket);
        ASSERT_TRUE(reply.Ok()) << reply.Body.dump();
        const json& inventory = reply.Data();
        // A new guest starts with 500 coins, no gems and four bomb uses. With credits of 20 and 7,
        // a debit of 5 and one bomb bought for 50, Coins is -28 and the balance must be 472.
        EXPECT_EQ(inventory["VirtualCurrency"]["CN"], 500 + account.Coins.load());
        EXPECT_EQ(inventory["VirtualCurrency"]["GM"], account.Gems.load());
        int64_t bombs = 0;
        for (const json& item : inventory["Inventory"]) {
            if (item["ItemClass"] == "Bomb") bombs += item["RemainingUses"].get<int64_t>();
        }
        EXPECT_EQ(bombs, 4 + account.Bombs.load());
    }
}

TEST_P(BackendConcurrency, FiftyClientsLeaveBalancesEqualToTheAcknowledgedChanges) {
    FiftyClientsLeaveBalancesEqualToTheAcknowledgedChanges({m_Server->Port()});
}

INSTANTIATE_TEST_SUITE_P(Store, BackendConcurrency, BothStores(), StoreParamName);

// Several servers, nothing shared but the PostgreSQL database; the parameter is how many.
class SharedDatabaseConcurrency : public ::testing::TestWithParam<int> {};

TEST_P(SharedDatabaseConcurrency, FiftyClientsOverTheServersLeaveBalancesExact) {
    TestDatabase database(Store::Postgres);
    if (auto why = database.Unavailable()) GTEST_SKIP() << *why;
    std::vector<std::unique_ptr<BackendServer>> servers;
    std::vector<int> ports;
    for (int i = 0; i < GetParam(); ++i) {
        servers.push_back(std::make_unique<BackendServer>(TestServerOptions(database.Location())));
        servers.back()->Start();
        ports.push_back(servers.back()->Port());
    }
    FiftyClientsLeaveBalancesEqualToTheAcknowledgedChanges(ports);
}

// Five accounts share no factor with 2 or 4 servers, so an account's clients reach each server:
// with 4, account 0 has clients 0, 5, 10 and 15 on servers 0, 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Servers, SharedDatabaseConcurrency, ::testing::Values(2, 4));

}  // namespace
}  // namespace Kestrune::Server::Tests
