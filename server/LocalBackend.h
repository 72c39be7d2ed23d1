#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Kestrune::Server {

class BackendServer;

// The game's own backend, run inside a host process on a free loopback port, with its database in
// the data folder. Stopped (answered requests on disk) when it goes away.
class LocalBackend {
public:
    // Starts it; throws std::runtime_error with the reason when it cannot.
    explicit LocalBackend(const std::filesystem::path& dataDir);
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // "http://127.0.0.1:PORT"
    std::string Url() const;
    int Port() const;
    // "ws://127.0.0.1:PORT/online": online play on this backend.
    std::string OnlineUrl() const;

    static constexpr const char* DatabaseFileName = "backend.sqlite";

private:
    std::unique_ptr<BackendServer> m_Server;
};

}  // namespace Kestrune::Server
