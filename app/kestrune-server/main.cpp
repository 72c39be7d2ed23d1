// kestrune-server: the local game backend (Client API + sign-in provider simulator).
#include <SDL_filesystem.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>

#include "server/BackendServer.h"
#include "server/CrossOrigin.h"
#include "server/ForwardedFor.h"
#include "server/TitleData.h"

namespace {

// Splits at the last colon, so an IPv6 host keeps its own colons: "[::1]:8080" gives "[::1]" and
// port 8080, and the brackets are then stripped to "::1". A missing colon, an empty host or an
// empty port is refused. The host may already be written when false is returned, so the caller
// must not use it then.
bool ParseListen(const std::string& text, std::string& host, int& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    try {
        // stoi stops at the first character that is no digit and reports how many it used. For
        // "80x" it returns 80 with used at 2, while the port text has 3 characters, so the text is
        // refused. Text without a number, or one too large for int, makes it throw, which also
        // ends as false.
        size_t used = 0;
        port = std::stoi(text.substr(colon + 1), &used);
        return used == text.size() - colon - 1 && port >= 0 && port <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

// The folder of this program, where an installed server finds its data; SDL knows it portably.
std::filesystem::path ProgramDir() {
    // SDL allocates this string for the caller, so it is copied into the path before it is freed.
    // When SDL cannot tell the folder, the result is an empty path.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir = base;
    SDL_free(base);
    return dir;
}

}  // namespace

// Collects the options, checks what the parser could not, then starts the server and sleeps until
// a stop signal. A value refused by the checks after parsing exits with 2, a server that cannot
// start with 1, and a normal stop with 0.
int main(int argc, char** argv) {
    CLI::App app{"Kestrune local game backend: the Client API and a sign-in provider simulator over HTTP"};
    std::string listen = "127.0.0.1:0";
    Kestrune::Server::ServerOptions options;
    // Set before the options are registered: capture_default_str copies the value a variable holds
    // at that moment into the help text, and --title overwrites it during parsing.
    options.TitleFile = Kestrune::Server::TitleData::FileNextTo(ProgramDir());
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--db", options.DatabasePath,
                   "SQLite database file, or postgresql://[user[:password]@][host][:port][/dbname][?param=value] "
                   "for a PostgreSQL database several servers share (the PG* environment variables fill in "
                   "what the URI leaves out; \"postgresql://\" takes all from them)")
        ->capture_default_str();
    app.add_option("--db-connections", options.DatabaseConnections,
                   "PostgreSQL: connections this server opens at most; requests beyond wait for one")
        ->check(CLI::Range(size_t{1}, size_t{1000}))
        ->capture_default_str();
    app.add_option("--title", options.TitleFile, "title data file (catalogue, starting wallet)")->capture_default_str();
    app.add_option("--ticket-ttl", options.TicketLifetimeSeconds, "session ticket lifetime in seconds")
        ->check(CLI::Range(int64_t{1}, int64_t{365LL * 24 * 3600}))
        ->capture_default_str();
    app.add_option("--max-body", options.MaxBodyBytes, "largest request body in bytes")->capture_default_str();
    app.add_option("--threads", options.WorkerThreads, "HTTP worker threads")
        ->check(CLI::Range(size_t{2}, size_t{1024}))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", options.MaxConnectionsPerAddress,
                   "open connections one client address may hold; 0: no bound")
        ->capture_default_str();
    app.add_option("--header-timeout", options.HeaderTimeoutSeconds,
                   "seconds a request head may take from its first byte, however slowly it comes")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--body-timeout", options.BodyTimeoutSeconds, "seconds a request body may take after its head")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    std::string synchronous = "full";
    app.add_option("--synchronous", synchronous,
                   "full: a write is answered once it is synced to disk; normal: once the system has it "
                   "(survives the server being killed, not a power cut; no wait for the disk)")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();
    using Simulator = Kestrune::Server::ServerOptions::Simulator;
    std::string simulator = "loopback";
    app.add_option("--provider-simulator", simulator,
                   "serve the sign-in provider simulator under /provider/: loopback (only when listening on a "
                   "loopback address), on (on any address: anyone who reaches it signs in as anyone), off")
        ->check(CLI::IsMember({"loopback", "on", "off"}))
        ->capture_default_str();
    // This flag is kept apart from the mode text and wins over it: with "--provider-simulator on
    // --no-provider-simulator" the simulator stays off.
    bool noSimulator = false;
    app.add_flag("--no-provider-simulator", noSimulator, "the same as --provider-simulator off");
    app.add_option("--web-root", options.WebRoot,
                   "serve this folder (the web bundle scripts/web.sh builds) at / from the API's own origin");
    app.add_option("--allow-origin", options.AllowedOrigins,
                   "an origin (https://host[:port]) whose pages may call the API from elsewhere; repeatable. "
                   "Without one no CORS header is sent")
        ->take_all();
    app.add_option("--trusted-proxy", options.TrustedProxies,
                   "the address of a load balancer or proxy in front of this server; repeatable. Its requests "
                   "count as from the client its X-Forwarded-For names (per-address bounds, failed sign-ins)")
        ->take_all();
    app.add_flag("--dev-client-economy", options.Economy.AllowClientEconomy,
                 "development only: let clients add currency and set statistics themselves "
                 "(AddUserVirtualCurrency, UpdatePlayerStatistics); off, money moves only through matches the "
                 "server settles and advertisements it verifies");
    std::string adKeyFile;
    app.add_option("--ad-signing-key-file", adKeyFile,
                   "file holding the ad network's signing key for rewarded-ad completion tokens (else "
                   "$KESTRUNE_AD_SIGNING_KEY; without either no advertisement pays)");
    // The environment is read before parsing, so --error-webhook replaces it when both are given.
    // The option leaves out capture_default_str, so --help does not print an address that came
    // from the environment.
    if (const char* hook = std::getenv("KESTRUNE_ERROR_WEBHOOK_URL")) options.ErrorWebhookUrl = hook;
    app.add_option("--error-webhook", options.ErrorWebhookUrl,
                   "the chat webhook that error reports posted to /report/error go on to (default: "
                   "$KESTRUNE_ERROR_WEBHOOK_URL, which keeps it out of the process list); without one they are dropped");
    // -1 is both the initial value and the user's way to switch online play off. Only the option
    // count, looked at after parsing, tells the two apart.
    int onlinePort = -1;
    app.add_option("--online-port", onlinePort,
                   "online play's WebSocket port (ws://HOST:PORT/online); default: the HTTP port + 1, or a free "
                   "one when the HTTP port is chosen by the system; -1: no online play")
        ->check(CLI::Range(-1, 65535));
    app.add_option("--online-time-scale", options.Online.TimeScale,
                   "multiplies every wait of an online match (deadlines, bots' pace, away); for tests")
        ->check(CLI::Range(0.0, 100.0))
        ->capture_default_str();
    // The macro returns from main on --help or a parse error, so the code below runs only with
    // arguments that passed the checks registered above.
    CLI11_PARSE(app, argc, argv);
    if (!adKeyFile.empty()) {
        // Only the first line is the key, without its line break. A last line with no line break
        // still counts, since getline fails only when it extracts nothing; a file that cannot be
        // opened, or that has no content, ends the program. The environment variable is looked at
        // only when no key file is named.
        std::ifstream in(adKeyFile);
        std::getline(in, options.Economy.AdSigningKey);
        if (!in && options.Economy.AdSigningKey.empty()) {
            std::cerr << "kestrune-server: cannot read the ad signing key from " << adKeyFile << std::endl;
            return 2;
        }
    } else if (const char* key = std::getenv("KESTRUNE_AD_SIGNING_KEY")) {
        options.Economy.AdSigningKey = key;
    }
    // Proxies and origins are checked here, before a thread or socket exists, so a mistyped entry
    // stops the start with a message that quotes it.
    for (const auto& proxy : options.TrustedProxies) {
        if (Kestrune::Server::ForwardedFor::Normalized(proxy).empty()) {
            std::cerr << "kestrune-server: --trusted-proxy wants an IPv4 or IPv6 address, not \"" << proxy << "\""
                      << std::endl;
            return 2;
        }
    }
    for (const auto& origin : options.AllowedOrigins) {
        if (!Kestrune::Server::CrossOrigin::IsValidOrigin(origin)) {
            std::cerr << "kestrune-server: --allow-origin wants http(s)://HOST[:PORT], not \"" << origin << "\""
                      << std::endl;
            return 2;
        }
    }
    options.SyncEveryCommit = synchronous == "full";
    options.ProviderSimulator = noSimulator || simulator == "off" ? Simulator::Off
                                : simulator == "on"               ? Simulator::Always
                                                                  : Simulator::LoopbackOnly;

    if (!ParseListen(listen, options.Host, options.Port)) {
        std::cerr << "kestrune-server: --listen wants HOST:PORT, not \"" << listen << "\"" << std::endl;
        return 2;
    }
    // Applies only when --online-port was not given. Listening on port 8080 puts online play on
    // 8081; listening on port 0 leaves this at 0 too, as the HTTP port is not known yet.
    // AnyPortWhenTaken is set for this derived port alone, not for a port the user asked for.
    if (onlinePort == -1 && app.count("--online-port") == 0) {
        onlinePort = options.Port == 0 ? 0 : options.Port + 1;
        options.Online.AnyPortWhenTaken = true;
    }
    // An explicit -1 skips the block above and arrives here unchanged: online play is disabled,
    // and the port is stored as 0 rather than as a negative number.
    options.Online.Enabled = onlinePort >= 0;
    options.Online.Port = std::max(onlinePort, 0);

    // The server threads must not take the stop signals; the main thread waits for them.
    sigset_t stopSignals;
    // Threads inherit the signal mask of the thread that creates them, so the block must be in
    // place before the server is constructed and started. sigwait below also needs these signals
    // blocked. One that arrives during startup stays pending and is taken there, so it still leads
    // to an orderly stop.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed would otherwise raise SIGPIPE and end the whole
    // process; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);

    Kestrune::Server::BackendServer server(options);
    try {
        server.Start();
    } catch (const std::exception& error) {
        std::cerr << "kestrune-server: " << error.what() << std::endl;
        return 1;
    }
    // Printed after Start, when a port left to the system has been chosen. endl flushes, so a
    // script reading this output through a pipe gets the address at once.
    std::cout << "listening on " << server.Url() << std::endl;
    if (server.OnlinePort() != 0) std::cout << "online play on " << server.OnlineUrl() << std::endl;
    // Tells of the simulator being off only when the loopback mode caused it; someone who switched
    // it off needs no notice.
    if (!server.ServesProviderSimulator() && simulator == "loopback" && !noSimulator) {
        std::cerr << "kestrune-server: not a loopback address, so the sign-in provider simulator is off "
                     "(--provider-simulator on serves it anyway)"
                  << std::endl;
    }

    int received = 0;
    // Blocks the main thread until SIGINT or SIGTERM; both lead to the same stop, so the signal
    // received is not looked at.
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
