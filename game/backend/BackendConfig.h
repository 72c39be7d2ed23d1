#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Kestrune::PlayFab {

// A backend served on this machine for as long as the object lives (the game's own local
// backend); the program that links the server makes it.
class HostedBackend {
public:
    virtual ~HostedBackend() = default;
    // "http://127.0.0.1:PORT"
    virtual std::string Url() const = 0;
    // "ws://127.0.0.1:PORT/online" when it serves online play; empty otherwise.
    virtual std::string OnlineUrl() const { return ""; }
};

// Any server object with Url() as a hosted backend: HostedBy<Server::LocalBackend>.
template <typename Server>
class HostedBy : public HostedBackend {
public:
    template <typename... Args>
    explicit HostedBy(Args&&... args) : m_Server(std::forward<Args>(args)...) {}
    std::string Url() const override { return m_Server.Url(); }
    std::string OnlineUrl() const override {
        if constexpr (requires(const Server& s) { s.OnlineUrl(); })
            return m_Server.OnlineUrl();
        else
            return "";
    }
    Server& Get() { return m_Server; }

private:
    Server m_Server;
};

// Starts the local backend with its database in the data folder; throws std::runtime_error
// with the reason when it cannot.
using LocalBackendStarter = std::function<std::unique_ptr<HostedBackend>(const std::filesystem::path& dataDir)>;

// Which backend the game talks to: the address given at start-up (--backend URL), else the
// build's KESTRUNE_BACKEND_URL, else its own local backend started in this process.
class BackendConfig {
public:
    // Configures the client. Returns the local backend when one was started: keep it until the
    // engine has stopped. An empty titleId takes the build's KESTRUNE_TITLE_ID. Throws
    // std::invalid_argument for an address that is not http(s)://HOST[:PORT][/PATH] and
    // std::runtime_error when the local backend cannot start (or none can be started here).
    static std::unique_ptr<HostedBackend> Connect(const std::filesystem::path& dataDir, const std::string& backendUrl,
                                                  const std::string& titleId, const LocalBackendStarter& startLocal);

    // Points the client at `url` for `titleId`, and tells the reachability check whether the
    // backend is on this machine (then no network is needed).
    static void Configure(const std::string& url, const std::string& titleId);

    static bool IsValidUrl(const std::string& url);
    static bool IsLoopbackUrl(const std::string& url);
};

}  // namespace Kestrune::PlayFab
