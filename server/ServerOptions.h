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
    size_t WorkerThreads = 64;  // one per open keep-alive connection
    // How long an idle keep-alive connection is held; Stop waits for the idle ones to time out.
    int KeepAliveSeconds = 5;
    // The sign-in provider simulator signs anyone in as any test identity they name; it is
    // meant for this machine only. Off: provider logins are refused (no credential is valid).
    bool ProviderSimulator = true;
    std::function<int64_t()> NowMs;  // empty: the system clock; tests move time with their own
};

}  // namespace Kestrune::Server
