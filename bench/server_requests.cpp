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
#include <random>
#include <string>

#include "RequestMix.h"
#include "server/BackendServer.h"
#include "server/TitleData.h"

namespace {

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
    RequestMix::Run(state, client, "bench-" + std::to_string(++g_DeviceCounter));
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
