// The server binary killed with SIGKILL under load loses no change it acknowledged.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "ServerProcess.h"
#include "server/SqliteConnection.h"

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

struct ClientLedger {
    int64_t Acknowledged = 0;  // sum of the changes the server confirmed
    int64_t MaybeUp = 0;       // a credit sent but never answered: it may or may not have landed
    int64_t MaybeDown = 0;     // the same for a debit
    int Confirmed = 0;
};

// Unsynced commits ("normal") are still with the system (or PostgreSQL) when the server dies, so
// both modes must keep every answered change.
class BackendCrashRecovery : public ::testing::TestWithParam<std::tuple<Store, const char*>> {};

TEST_P(BackendCrashRecovery, SigkillUnderLoadLosesNoAcknowledgedChange) {
    std::string binary = ServerProcess::Binary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const auto [store, synchronous] = GetParam();
    TestDatabase testDatabase(store);
    if (auto why = testDatabase.Unavailable()) GTEST_SKIP() << *why;
    const std::string& database = testDatabase.Location();
    constexpr int Clients = 12;
    constexpr int Accounts = 4;

    std::vector<std::string> tickets;
    std::vector<ClientLedger> ledgers(Clients);
    {
        ServerProcess server(binary, database, synchronous);
        ASSERT_GT(server.Port(), 0) << "the server did not report its address";
        ApiClient setup(server.Port());
        for (int a = 0; a < Accounts; ++a) {
            ApiReply login = setup.Call("LoginWithAndroidDeviceID",
                                        {{"AndroidDeviceId", "crash-" + std::to_string(a)}, {"CreateAccount", true}});
            ASSERT_TRUE(login.Ok());
            tickets.push_back(login.Data()["SessionTicket"]);
        }

        std::atomic<int> confirmed{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < Clients; ++c) {
            threads.emplace_back([&, c] {
                ApiClient client(server.Port());
                client.Http().set_connection_timeout(2);
                client.Http().set_read_timeout(5);
                std::mt19937 random(7 + c);
                ClientLedger& ledger = ledgers[c];
                for (int n = 0; n < 20000; ++n) {
                    bool credit = random() % 3 != 0;
                    int amount = 1 + static_cast<int>(random() % 9);
                    ApiReply reply = client.Call(credit ? "AddUserVirtualCurrency" : "SubtractUserVirtualCurrency",
                                                 {{"VirtualCurrency", "CN"}, {"Amount", amount}}, tickets[c % Accounts]);
                    if (reply.Status == 0) {
                        (credit ? ledger.MaybeUp : ledger.MaybeDown) += amount;
                        return;  // the server is gone
                    }
                    if (reply.Ok()) {
                        ledger.Acknowledged += credit ? amount : -amount;
                        ++ledger.Confirmed;
                        ++confirmed;
                    } else if (reply.Error() != "InsufficientFunds") {
                        ADD_FAILURE() << reply.Body.dump();
                        return;
                    }
                }
            });
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (confirmed.load() < 3000 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.Kill();  // while the clients are still sending
        for (auto& t : threads) t.join();
        EXPECT_GE(confirmed.load(), 3000);
    }

    ServerProcess restarted(binary, database, synchronous);
    ASSERT_GT(restarted.Port(), 0);
    ApiClient client(restarted.Port());
    for (int a = 0; a < Accounts; ++a) {
        int64_t acknowledged = 0, maybeUp = 0, maybeDown = 0;
        for (int c = a; c < Clients; c += Accounts) {
            acknowledged += ledgers[c].Acknowledged;
            maybeUp += ledgers[c].MaybeUp;
            maybeDown += ledgers[c].MaybeDown;
        }
        // Tickets survive the restart too.
        ApiReply inventory = client.Call("GetUserInventory", json::object(), tickets[a]);
        ASSERT_TRUE(inventory.Ok()) << inventory.Body.dump();
        int64_t balance = inventory.Data()["VirtualCurrency"]["CN"];
        EXPECT_GE(balance, 500 + acknowledged - maybeDown) << "account " << a;
        EXPECT_LE(balance, 500 + acknowledged + maybeUp) << "account " << a;
    }
    restarted.Kill();

    if (store == Store::Sqlite) {
        SqliteConnection db(database);
        auto& check = db.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
        check.Reset();
    }
}

INSTANTIATE_TEST_SUITE_P(StoreAndSynchronous, BackendCrashRecovery,
                         ::testing::Combine(BothStores(), ::testing::Values("full", "normal")),
                         [](const auto& info) {
                             return std::string(StoreName(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace Kestrune::Server::Tests
