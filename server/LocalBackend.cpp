#include "server/LocalBackend.h"

#include <system_error>

#include "platform/AdRewardToken.h"
#include "platform/AssetFolder.h"
#include "server/BackendServer.h"

namespace Kestrune::Server {

LocalBackend::LocalBackend(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) throw std::runtime_error("cannot create the data folder " + dataDir.string() + ": " + ec.message());
    ServerOptions options;
    options.Host = "127.0.0.1";
    options.Port = 0;
    options.DatabasePath = (dataDir / DatabaseFileName).string();
    // The title data ships with the game's other assets, wherever those were found.
    const auto title = Platform::AssetFolder::Root() / "server" / "title.json";
    if (std::filesystem::is_regular_file(title, ec)) options.TitleFile = title.string();
    // One player on this machine: the game's own connections and the sign-in adapters.
    options.WorkerThreads = 16;
    // The game's HTTP client keeps its connections open to the end, and stopping waits for idle
    // ones to time out (a second or more at exit). One request per connection leaves none idle;
    // a few requests a minute lose nothing by reconnecting on loopback.
    options.KeepAliveMaxRequests = 1;
    // The ad network stand-in of this data folder signs with the same key.
    options.Economy.AdSigningKey = Platform::AdRewardToken::KeyFor(dataDir);
    // Online play on a free loopback port of its own, for the online screens and their tests.
    options.Online.Enabled = true;
    m_Server = std::make_unique<BackendServer>(std::move(options));
    m_Server->Start();
}

LocalBackend::~LocalBackend() {
    if (m_Server) m_Server->Stop();
}

std::string LocalBackend::Url() const { return m_Server->Url(); }

int LocalBackend::Port() const { return m_Server->Port(); }

std::string LocalBackend::OnlineUrl() const { return m_Server->OnlineUrl(); }

}  // namespace Kestrune::Server
