#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/economy/EconomySettings.h"
#include "server/online/OnlineOptions.h"

namespace Kestrune::Server {

// How a BackendServer is started.
struct ServerOptions {
    std::string Host = "127.0.0.1";
    int Port = 0;  // 0: a free port chosen by the system
    // An SQLite file, or a PostgreSQL URI ("postgresql://...") that several servers may share.
    std::string DatabasePath = "kestrune-backend.sqlite";
    // PostgreSQL: connections this server opens at most (transactions at once); requests beyond
    // wait for one. Every server sharing a database needs its own within PostgreSQL's
    // max_connections.
    size_t DatabaseConnections = 16;
    std::string TitleFile;  // empty: TitleData::DefaultFile()
    int64_t TicketLifetimeSeconds = 24 * 3600;
    size_t MaxBodyBytes = 64 * 1024;
    // true: an answered write has been synced to disk, so it survives a power cut as well.
    // false: it is with the operating system when answered, which survives the server being
    // killed but not the machine losing power; writes then no longer wait for the disk.
    bool SyncEveryCommit = true;
    // Requests worked on at once. A connection holds a worker only while its request, read in
    // full beforehand, is answered: slow and idle connections wait without one.
    size_t WorkerThreads = 64;
    // How long a connection may wait for the first byte of its next request (its first one too).
    int KeepAliveSeconds = 5;
    // Requests per connection; 1 closes each connection after its reply, so none is ever idle.
    size_t KeepAliveMaxRequests = 1000;
    // Deadlines of one request, however slowly its bytes come: the head from its first byte,
    // the body from the end of the head, the reply from its first byte. A request that misses
    // one is answered 408 (or, for the reply, dropped) and its connection closed.
    int HeaderTimeoutSeconds = 10;
    int BodyTimeoutSeconds = 10;
    int WriteTimeoutSeconds = 10;
    size_t MaxHeaderBytes = 16 * 1024;
    // Open connections one client address may hold (0: no bound); further ones are answered
    // 429 and closed. Well above what one game or test client opens.
    size_t MaxConnectionsPerAddress = 256;
    // Load balancers or proxies in front of the server (--trusted-proxy): a request that comes
    // from one of them is from the client its X-Forwarded-For names, for the per-address bounds
    // and the failed sign-in limit. Anyone else's X-Forwarded-For is ignored.
    std::vector<std::string> TrustedProxies;
    // The sign-in provider simulator signs anyone in as any test identity they name, so by
    // default it is served only when the server listens on a loopback address. Off: provider
    // logins are refused (no credential is valid).
    enum class Simulator { LoopbackOnly, Always, Off };
    Simulator ProviderSimulator = Simulator::LoopbackOnly;
    // A folder of static files (the web bundle) served at "/" from the API's own origin; empty: none.
    std::string WebRoot;
    // Origins ("https://play.example") whose pages may call the API from elsewhere: their CORS
    // preflights are answered and their replies carry Access-Control-Allow-Origin. Empty: no
    // CORS header is ever sent.
    std::vector<std::string> AllowedOrigins;
    // The money rules: whether clients may change their own balances and statistics (a
    // development server's --dev-client-economy), and the ad network's signing key.
    EconomySettings Economy;
    // The developers' chat webhook that error reports posted to /report/error go on to (a
    // secret: from the environment, never in a page). Empty: reports are checked and dropped.
    std::string ErrorWebhookUrl;
    std::function<int64_t()> NowMs;  // empty: the system clock; tests move time with their own
    // Online play's WebSocket port (off unless Online.Enabled).
    OnlineOptions Online;
};

}  // namespace Kestrune::Server
