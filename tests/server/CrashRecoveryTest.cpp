// Servers (and PostgreSQL) killed with SIGKILL under load lose no change they acknowledged.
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
using Clock = std::chrono::steady_clock;

constexpr int Accounts = 4;

struct ClientLedger {
    int64_t Acknowledged = 0;  // sum of the changes the server confirmed
    int64_t MaybeUp = 0;       // a credit sent but never confirmed: it may or may not have landed
    int64_t MaybeDown = 0;     // the same for a debit
    int Confirmed = 0;
    int Unconfirmed = 0;       // requests without a confirmation or a refusal
};

// What the load's clients share: the confirmations counted so far and the signal to stop.
struct Load {
    std::atomic<int> Confirmed{0};
    std::atomic<bool> Stop{false};
};

// Credits and debits of one account, each recorded in the ledger as confirmed or unknown. When
// its server is gone (no answer) the client stops, unless `outlastOutages`: then no answer or an
// internal error (the database away) is only one more unknown, and it keeps sending.
void SendLoad(int port, const std::string& ticket, unsigned seed, ClientLedger& ledger, Load& load,
              bool outlastOutages) {
    ApiClient client(port);
    client.Http().set_connection_timeout(2);
    client.Http().set_read_timeout(5);
    std::mt19937 random(seed);
    for (int n = 0; n < 200000 && !load.Stop; ++n) {
        bool credit = random() % 3 != 0;
        int amount = 1 + static_cast<int>(random() % 9);
        ApiReply reply = client.Call(credit ? "AddUserVirtualCurrency" : "SubtractUserVirtualCurrency",
                                     {{"VirtualCurrency", "CN"}, {"Amount", amount}}, ticket);
        if (reply.Ok()) {
            ledger.Acknowledged += credit ? amount : -amount;
            ++ledger.Confirmed;
            ++load.Confirmed;
            continue;
        }
        if (reply.Error() == "InsufficientFunds") continue;
        const bool lost = reply.Status == 0 || reply.Error() == "InternalServerError";
        if (!lost) {
            ADD_FAILURE() << reply.Body.dump();
            return;
        }
        (credit ? ledger.MaybeUp : ledger.MaybeDown) += amount;
        ++ledger.Unconfirmed;
        if (!outlastOutages) return;  // the server is gone
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Waits (bounded) until the load has `count` confirmations; false when it did not get there.
bool AwaitConfirmations(const Load& load, int count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto deadline = Clock::now() + limit;
    while (load.Confirmed.load() < count && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return load.Confirmed.load() >= count;
}

std::vector<std::string> LogIn(int port, const std::string& prefix) {
    ApiClient setup(port);
    std::vector<std::string> tickets;
    for (int a = 0; a < Accounts; ++a) {
        ApiReply login = setup.Call("LoginWithAndroidDeviceID",
                                    {{"AndroidDeviceId", prefix + std::to_string(a)}, {"CreateAccount", true}});
        EXPECT_TRUE(login.Ok()) << login.Body.dump();
        tickets.push_back(login.Ok() ? login.Data()["SessionTicket"].get<std::string>() : std::string());
    }
    return tickets;
}

// Every account's balance holds each confirmed change, and of the unconfirmed ones at most all.
// Client c worked on account c % Accounts.
void ExpectBalancesKeepTheConfirmedChanges(int port, const std::vector<std::string>& tickets,
                                           const std::vector<ClientLedger>& ledgers) {
    ApiClient client(port);
    for (int a = 0; a < Accounts; ++a) {
        int64_t acknowledged = 0, maybeUp = 0, maybeDown = 0;
        for (size_t c = a; c < ledgers.size(); c += Accounts) {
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
}

std::string RequireServerBinary() {
    std::string binary = ServerProcess::Binary();
    if (!binary.empty()) {
        EXPECT_TRUE(std::filesystem::exists(binary)) << binary;
    }
    return binary;
}

// Unsynced commits ("normal") are still with the system (or PostgreSQL) when the server dies, so
// both modes must keep every answered change.
class BackendCrashRecovery : public ::testing::TestWithParam<std::tuple<Store, const char*>> {};

TEST_P(BackendCrashRecovery, SigkillUnderLoadLosesNoAcknowledgedChange) {
    const std::string binary = RequireServerBinary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    const auto [store, synchronous] = GetParam();
    TestDatabase testDatabase(store);
    if (auto why = testDatabase.Unavailable()) GTEST_SKIP() << *why;
    const std::string& database = testDatabase.Location();
    constexpr int Clients = 12;

    std::vector<std::string> tickets;
    std::vector<ClientLedger> ledgers(Clients);
    {
        ServerProcess server(binary, database, synchronous);
        ASSERT_GT(server.Port(), 0) << "the server did not report its address";
        tickets = LogIn(server.Port(), "crash-");

        Load load;
        std::vector<std::thread> threads;
        for (int c = 0; c < Clients; ++c) {
            threads.emplace_back([&, c] { SendLoad(server.Port(), tickets[c % Accounts], 7 + c, ledgers[c], load, false); });
        }
        EXPECT_TRUE(AwaitConfirmations(load, 3000, std::chrono::seconds(20)));
        server.Kill();  // while the clients are still sending
        for (auto& t : threads) t.join();
    }

    ServerProcess restarted(binary, database, synchronous);
    ASSERT_GT(restarted.Port(), 0);
    ExpectBalancesKeepTheConfirmedChanges(restarted.Port(), tickets, ledgers);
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

// Several servers on one PostgreSQL database, the clients spread over them.
TEST(SharedDatabaseCrashRecovery, OneServerKilledUnderLoadLeavesTheOthersAnsweringAndLosesNothing) {
    const std::string binary = RequireServerBinary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    TestDatabase database(Store::Postgres);
    if (auto why = database.Unavailable()) GTEST_SKIP() << *why;
    constexpr int Servers = 3;
    constexpr int Clients = 12;  // client c on server c % Servers, account c % Accounts

    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < Servers; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(binary, database.Location()));
        ASSERT_GT(servers.back()->Port(), 0) << "server " << i << " did not report its address";
    }
    const std::vector<std::string> tickets = LogIn(servers[1]->Port(), "shared-crash-");

    std::vector<ClientLedger> ledgers(Clients);
    Load load;
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        const int port = servers[c % Servers]->Port();
        threads.emplace_back([&, c, port] { SendLoad(port, tickets[c % Accounts], 31 + c, ledgers[c], load, false); });
    }
    EXPECT_TRUE(AwaitConfirmations(load, 2000));
    servers[0]->Kill();
    const int atKill = load.Confirmed.load();
    const bool othersAnswered = AwaitConfirmations(load, atKill + 2000);
    load.Stop = true;
    for (auto& t : threads) t.join();

    EXPECT_TRUE(othersAnswered) << "the other servers stopped answering after one was killed";
    for (int c = 0; c < Clients; ++c) {
        if (c % Servers != 0) {
            EXPECT_EQ(ledgers[c].Unconfirmed, 0) << "client " << c << " of a server still running";
        }
    }
    for (int i = 1; i < Servers; ++i) ExpectBalancesKeepTheConfirmedChanges(servers[i]->Port(), tickets, ledgers);
}

// PostgreSQL itself killed under load (its whole process group) and started again: the servers
// keep running, answer again by themselves, and every confirmed change is there.
TEST(SharedDatabaseCrashRecovery, PostgresKilledAndRestartedLosesNothingAndTheServersReconnect) {
    const std::string binary = RequireServerBinary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    std::string whyNot;
    auto shared = PostgresCluster::Shared(whyNot);
    if (!shared) GTEST_SKIP() << "PostgreSQL: " << whyNot;
    // A cluster of this test's own, so that killing it leaves the other tests' one alone. Next to
    // the shared one, whose clean-up also removes it should this test die first.
    std::random_device random;
    PostgresCluster cluster(shared->Dir().string() + "-kill-" + std::to_string(random() % 1000000));
    struct Cleanup {
        PostgresCluster& Cluster;
        ~Cleanup() { Cluster.Destroy(); }
    } cleanup{cluster};
    cluster.Create();
    cluster.Execute("CREATE DATABASE backend");

    constexpr int Servers = 2;
    constexpr int Clients = 8;
    std::vector<std::unique_ptr<ServerProcess>> servers;
    for (int i = 0; i < Servers; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(binary, cluster.Uri("backend")));
        ASSERT_GT(servers.back()->Port(), 0) << "server " << i << " did not report its address";
    }
    const std::vector<std::string> tickets = LogIn(servers[0]->Port(), "pg-crash-");

    std::vector<ClientLedger> ledgers(Clients);
    Load load;
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        const int port = servers[c % Servers]->Port();
        threads.emplace_back([&, c, port] { SendLoad(port, tickets[c % Accounts], 57 + c, ledgers[c], load, true); });
    }
    EXPECT_TRUE(AwaitConfirmations(load, 2000));
    cluster.KillAll();
    EXPECT_FALSE(cluster.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the clients meet the outage
    cluster.Start();
    const int atRestart = load.Confirmed.load();
    const bool answeredAgain = AwaitConfirmations(load, atRestart + 1000);
    load.Stop = true;
    for (auto& t : threads) t.join();

    EXPECT_TRUE(answeredAgain) << "the servers did not answer again after PostgreSQL came back";
    int unconfirmed = 0;
    for (const ClientLedger& ledger : ledgers) unconfirmed += ledger.Unconfirmed;
    EXPECT_GT(unconfirmed, 0) << "no request met the outage";
    for (int i = 0; i < Servers; ++i) ExpectBalancesKeepTheConfirmedChanges(servers[i]->Port(), tickets, ledgers);
}

}  // namespace
}  // namespace Kestrune::Server::Tests
