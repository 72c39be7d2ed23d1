// Requests per second of whole kestrune-server processes on loopback, for one server on SQLite
// and for one, two and four servers sharing one PostgreSQL database, with the mix of
// server_requests (GetUserInventory, AddUserVirtualCurrency, UpdatePlayerStatistics) from 50 and
// from 200 keep-alive clients, each its own account, spread evenly over the servers. Every commit
// is durable (SQLite synchronous=FULL; PostgreSQL fsync and synchronous_commit on), on a throwaway
// cluster of its own (initdb/pg_ctl; as root through runuser -u postgres). Reports how many cores
// it saw. On a shared machine the figures move with its load: compare the configurations of one
// run, best with --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RequestMix.h"
#include "server/PostgresCluster.h"
#include "server/ServerProcess.h"

namespace {

using Kestrune::Server::Tests::PostgresCluster;
using Kestrune::Server::Tests::ServerProcess;

// The servers of one configuration, made on the main thread (a server dies with the thread that
// started it).
struct Deployment {
    std::vector<std::unique_ptr<ServerProcess>> Servers;
    std::vector<int> Ports;
};

std::atomic<int> g_DeviceCounter{0};

void WholeServers(benchmark::State& state, const Deployment* deployment) {
    const std::vector<int>& ports = deployment->Ports;
    httplib::Client client("127.0.0.1", ports[static_cast<size_t>(state.thread_index()) % ports.size()]);
    RequestMix::Run(state, client, "scaling-" + std::to_string(++g_DeviceCounter));
}

std::string ServerBinary() { return KESTRUNE_SERVER_BINARY; }

// Registers the configuration when all its servers came up.
void Register(const std::string& name, const Deployment& deployment) {
    for (size_t i = 0; i < deployment.Servers.size(); ++i) {
        if (deployment.Ports[i] <= 0) {
            std::cerr << name << ": server " << i << " did not start" << std::endl;
            return;
        }
    }
    benchmark::RegisterBenchmark(name.c_str(), WholeServers, &deployment)
        ->Threads(50)
        ->Threads(200)
        ->UseRealTime()
        ->MinTime(3.0);
}

Deployment Start(int servers, const std::string& database) {
    Deployment deployment;
    for (int i = 0; i < servers; ++i) {
        deployment.Servers.push_back(std::make_unique<ServerProcess>(ServerBinary(), database, "full",
                                                                     std::vector<std::string>{"--db-connections", "32"}));
        deployment.Ports.push_back(deployment.Servers.back()->Port());
    }
    return deployment;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path() / ("kestrune-scaling-" + std::to_string(random() % 1000000));
    std::filesystem::create_directories(base);
    // All configurations are up before the first runs; the idle ones wait without load.
    std::vector<std::unique_ptr<Deployment>> deployments;
    deployments.push_back(std::make_unique<Deployment>(Start(1, (base / "backend.sqlite").string())));
    Register("BM_WholeServers/sqlite/servers:1", *deployments.back());

    PostgresCluster cluster(base.string() + "-pg");
    if (auto why = PostgresCluster::Unavailable()) {
        std::cerr << "no PostgreSQL figures: " << *why << std::endl;
    } else {
        try {
            cluster.Create();
            for (int servers : {1, 2, 4}) {
                const std::string name = "backend_" + std::to_string(servers);
                cluster.Execute("CREATE DATABASE " + name);
                deployments.push_back(std::make_unique<Deployment>(Start(servers, cluster.Uri(name))));
                Register("BM_WholeServers/postgresql/servers:" + std::to_string(servers), *deployments.back());
            }
        } catch (const std::exception& error) {
            std::cerr << "no PostgreSQL figures: " << error.what() << std::endl;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    deployments.clear();
    cluster.Destroy();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return 0;
}
