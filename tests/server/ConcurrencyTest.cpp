// Many clients at once: every acknowledged change is counted exactly once.
#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "BackendFixture.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

using BackendConcurrency = BackendFixture;

struct AccountTotals {
    Session Login;
    std::atomic<int64_t> Coins{0};
    std::atomic<int64_t> Gems{0};
    std::atomic<int64_t> Bombs{0};
};

TEST_P(BackendConcurrency, FiftyClientsLeaveBalancesEqualToTheAcknowledgedChanges) {
    constexpr int Clients = 50;
    constexpr int RequestsPerClient = 200;
    constexpr int Accounts = 5;  // ten clients share each account, so their changes interleave

    std::vector<AccountTotals> accounts(Accounts);
    for (auto& account : accounts) account.Login = NewGuest();

    std::atomic<int> unanswered{0};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            AccountTotals& account = accounts[c % Accounts];
            const std::string& ticket = account.Login.Ticket;
            ApiClient client(m_Server->Port());
            std::mt19937 random(1000 + c);
            std::string bomb;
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
                    if (bomb.empty()) continue;
                    if (expect(client.Call("ConsumeItem", {{"ItemInstanceId", bomb}, {"ConsumeCount", 1}}, ticket),
                               {"ItemNotFound", "NoRemainingUses"}))
                        account.Bombs -= 1;
                } else if (pick < 90) {
                    ApiReply reply = client.Call("GetUserInventory", json::object(), ticket);
                    if (expect(reply, {})) {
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
    for (auto& account : accounts) {
        json inventory = Inventory(account.Login.Ticket);
        EXPECT_EQ(inventory["VirtualCurrency"]["CN"], 500 + account.Coins.load());
        EXPECT_EQ(inventory["VirtualCurrency"]["GM"], account.Gems.load());
        int64_t bombs = 0;
        for (const json& item : inventory["Inventory"]) {
            if (item["ItemClass"] == "Bomb") bombs += item["RemainingUses"].get<int64_t>();
        }
        EXPECT_EQ(bombs, 4 + account.Bombs.load());
    }
}

INSTANTIATE_TEST_SUITE_P(Store, BackendConcurrency, BothStores(), StoreParamName);

}  // namespace
}  // namespace Kestrune::Server::Tests
