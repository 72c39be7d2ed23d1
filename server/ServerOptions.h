#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Kestrune::Server {

// How a BackendServer is started.
struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 0;  // 0: a free port chosen by the system
    std::string DatabasePath = "kestrune-backend.sqlite";
    std::string TitleFile;  // empty: TitleData::DefaultFile()
    int64_t TicketLifetimeSeconds = 24 * 3600;
    size_t MaxBodyBytes = 64 * 1024;
    // true: an answered write has been synced to disk, so it survives a power cut as well.
    // false: it is with the operating system when answered, which survives the server being
    // killed but not the machine losing power; writes then no longer wait for the disk.
    bool SyncEveryCommit = true;
    size_t WorkerThreads = 64;  // one per open keep-alive connection
    // How long a connection may wait for its next request (its first one too); Stop waits for
    // idle connections to time out.
    int KeepAliveSeconds = 5;
    // Requests per connection; 1 closes each connection after its reply, so none is ever idle.
    size_t KeepAliveMaxRequests = 1000;
    // The sign-in provider simulator signs anyone in as any test identity they name, so by
    // default it is served only when the server listens on a loopback address. Off: provider
    // logins are refused (no credential is valid).
    enum class Simulator { LoopbackOnly, Always, Off };
    Simulator ProviderSimulator = Simulator::LoopbackOnly;
    std::function<int64_t()> NowMs;  // empty: the system clock; tests move time with their own
};

}  // namespace Kestrune::Server
