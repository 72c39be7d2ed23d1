// Requests per second of the local backend for the game's common mix (GetUserInventory,
// AddUserVirtualCurrency, UpdatePlayerStatistics) from concurrent keep-alive clients on loopback.
// synced:1 is the default: every write is on disk (WAL, synchronous=FULL) before it is answered,
// so the rate is bound by how many writes wait for each disk sync. synced:0 is
// --synchronous normal (answered once the system has it).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "server/BackendServer.h"
#include "server/TitleData.h"

namespace {

using nlohmann::json;

class BenchBackend {
public:
    explicit BenchBackend(bool synced) {
        std::random_device random;
        m_Dir = std::filesystem::temp_directory_path() / ("kestrune-bench-" + std::to_string(random()));
        std::filesystem::create_directories(m_Dir);
        Kestrune::Server::ServerOptions options;
        options.DatabasePath = (m_Dir / "backend.sqlite").string();
        options.TitleFile = Kestrune::Server::TitleData::DefaultFile();
        options.SyncEveryCommit = synced;
        m_Server = std::make_unique<Kestrune::Server::BackendServer>(options);
        m_Server->Start();
    }
    ~BenchBackend() {
        m_Server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }
    int Port() const { return m_Server->Port(); }

    static BenchBackend& Instance(bool synced) {
        static BenchBackend syncedBackend(true);
        static BenchBackend unsyncedBackend(false);
        return synced ? syncedBackend : unsyncedBackend;
    }

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<Kestrune::Server::BackendServer> m_Server;
};

std::atomic<int> g_DeviceCounter{0};

void BM_MixedClientRequests(benchmark::State& state) {
    httplib::Client client("127.0.0.1", BenchBackend::Instance(state.range(0) != 0).Port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    auto login = client.Post("/Client/LoginWithAndroidDeviceID",
                             json{{"AndroidDeviceId", "bench-" + std::to_string(++g_DeviceCounter)}, {"CreateAccount", true}}.dump(),
                             "application/json");
    if (!login || login->status != 200) {
        std::string why = login ? "status " + std::to_string(login->status) + " " + login->body
                                : "no reply: " + httplib::to_string(login.error());
        state.SkipWithError(("login failed: " + why).c_str());
        return;
    }
    httplib::Headers headers = {{"X-Authorization", json::parse(login->body)["data"]["SessionTicket"]}};

    const std::string inventory = "{}";
    const std::string credit = json{{"VirtualCurrency", "CN"}, {"Amount", 5}}.dump();
    int64_t n = 0;
    int64_t failed = 0;
    for (auto _ : state) {
        // A refused or lost request is counted, so a figure never hides failures.
        auto post = [&](const char* path, const std::string& body) {
            auto result = client.Post(path, headers, body, "application/json");
            if (!result || result->status != 200) ++failed;
        };
        switch (n % 3) {
            case 0: post("/Client/GetUserInventory", inventory); break;
            case 1: post("/Client/AddUserVirtualCurrency", credit); break;
            default: {
                json stats = {{"Statistics", {{{"StatisticName", "TotalGames"}, {"Value", n}},
                                              {{"StatisticName", "XP"}, {"Value", n % 100}}}}};
                post("/Client/UpdatePlayerStatistics", stats.dump());
            }
        }
        ++n;
    }
    state.SetItemsProcessed(n);
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_MixedClientRequests)
    ->ArgName("synced")
    ->Arg(1)
    ->Arg(0)
    ->Threads(4)
    ->Threads(16)
    ->Threads(50)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
