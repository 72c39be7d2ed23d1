// The server binary killed with SIGKILL under load loses no change it acknowledged.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "BackendFixture.h"
#include "server/SqliteConnection.h"
#include "server/TitleData.h"

extern char** environ;

namespace Kestrune::Server::Tests {
namespace {

using nlohmann::json;

// The kestrune-server binary as a child process; killed when this goes out of scope.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::string& database, const std::string& synchronous) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        std::string title = TitleData::DefaultFile();
        std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0",  "--db",         database,
                                         "--title", title,    "--synchronous", synchronous};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_Pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        m_Out = pipeFds[0];
        if (m_Pid > 0) ReadPort();
    }
    ~ServerProcess() {
        Kill();
        if (m_Out >= 0) close(m_Out);
    }

    int Port() const { return m_Port; }

    void Kill() {
        if (m_Pid <= 0) return;
        kill(m_Pid, SIGKILL);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }

private:
    // Waits (bounded) for the "listening on http://127.0.0.1:PORT" line.
    void ReadPort() {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
            pollfd fd{m_Out, POLLIN, 0};
            if (poll(&fd, 1, 200) <= 0) continue;
            char buffer[256];
            ssize_t n = read(m_Out, buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<size_t>(n));
        }
        auto colon = line.rfind(':');
        if (line.rfind("listening on http://127.0.0.1:", 0) == 0 && colon != std::string::npos) {
            m_Port = std::atoi(line.c_str() + colon + 1);
        }
    }

    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Port = 0;
};

std::string ServerBinary() {
    const char* dir = std::getenv("KESTRUNE_TEST_BIN_DIR");
    return dir ? std::string(dir) + "/app/kestrune-server/kestrune-server" : std::string();
}

struct ClientLedger {
    int64_t Acknowledged = 0;  // sum of the changes the server confirmed
    int64_t MaybeUp = 0;       // a credit sent but never answered: it may or may not have landed
    int64_t MaybeDown = 0;     // the same for a debit
    int Confirmed = 0;
};

// Unsynced commits ("normal") are still with the system when the process dies, so both modes
// must keep every answered change.
class BackendCrashRecovery : public ::testing::TestWithParam<const char*> {};

TEST_P(BackendCrashRecovery, SigkillUnderLoadLosesNoAcknowledgedChange) {
    std::string binary = ServerBinary();
    if (binary.empty()) GTEST_SKIP() << "KESTRUNE_TEST_BIN_DIR is not set";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;
    const std::string synchronous = GetParam();

    auto dir = MakeTempDir("kestrune-crash-test");
    std::string database = (dir / "backend.sqlite").string();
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

    {
        SqliteConnection db(database);
        auto& check = db.Prepare("PRAGMA integrity_check");
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
        check.Reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Synchronous, BackendCrashRecovery, ::testing::Values("full", "normal"));

}  // namespace
}  // namespace Kestrune::Server::Tests
