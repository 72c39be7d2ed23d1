#pragma once
#include <memory>
#include <string>
#include <thread>

#include "server/ServerOptions.h"

namespace Kestrune::Server {

class Database;
class TitleData;
class SessionTickets;
class ClientApi;
class ProviderSimulator;
class HttpServer;
class CrossOrigin;
class WebRoot;
class OnlineServer;
class ErrorReportRelay;

// The local game backend: the Client API under /Client/ (ClientApi.h) and the sign-in provider
// simulator under /provider/ (ProviderSimulator.h), over HTTP, stored in SQLite or PostgreSQL
// (Database.h; with PostgreSQL several servers may answer the same players), with the title's
// catalogue and starting wallet from a JSON file (TitleData.h). Runs in-process on its own threads;
// the game or a test starts it on a free loopback port and reads Port(). The kestrune-server
// program wraps it: --listen HOST:PORT (port 0 picks one and prints "listening on http://HOST:PORT"),
// --db FILE or --db postgresql://..., --title FILE, --ticket-ttl SECONDS, --web-root DIR (the web
// bundle at "/", WebRoot.h), --allow-origin ORIGIN (CrossOrigin.h); error reports posted to
// /report/error go on to the chat webhook (ErrorReportRelay.h).
//
// Requests are read in full before a worker answers them (HttpServer.h), with deadlines per
// request; a header holding a control byte, or more than one X-Authorization, is refused; a
// known path asked with another method gets 405 with an Allow header.
//
// An answered write is on disk (PostgresDatabase.h for PostgreSQL): SQLite runs in WAL mode with synchronous=FULL, and a request is
// answered only after the commit that holds it (--synchronous normal: the commit is not synced, so
// an answered write survives the server being killed but not a power cut).
class BackendServer {
public:
    explicit BackendServer(ServerOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Opens the database, reads the title data and starts listening. Throws std::runtime_error
    // with the reason when any of that fails.
    void Start();
    // Stops accepting, finishes the requests in flight and closes the database.
    void Stop();
    bool IsRunning() const { return m_Running; }

    int Port() const { return m_Port; }
    // Online play's WebSocket port (ServerOptions::Online); 0 when it is off.
    int OnlinePort() const { return m_OnlinePort; }
    // "ws://127.0.0.1:PORT/online", empty when it is off.
    std::string OnlineUrl() const;
    // Whether /provider/ is served: by default only on a loopback host.
    bool ServesProviderSimulator() const;
    // 127.a.b.c, ::1 or localhost.
    static bool IsLoopbackHost(const std::string& host);
    // "http://127.0.0.1:PORT"
    std::string Url() const;

private:
    void RegisterRoutes();
    // The methods a known path takes ("POST"), empty for a path nothing serves.
    std::string AllowedMethods(const std::string& path) const;

    ServerOptions m_Options;
    std::unique_ptr<TitleData> m_Title;
    std::unique_ptr<Database> m_Database;
    std::unique_ptr<SessionTickets> m_Tickets;
    std::unique_ptr<ProviderSimulator> m_Providers;
    std::unique_ptr<ClientApi> m_Api;
    std::unique_ptr<HttpServer> m_Http;
    std::unique_ptr<CrossOrigin> m_CrossOrigin;
    std::unique_ptr<WebRoot> m_WebRoot;
    std::unique_ptr<OnlineServer> m_Online;
    int m_OnlinePort = 0;
    std::unique_ptr<ErrorReportRelay> m_Reports;
    std::thread m_ListenThread;
    int m_Port = 0;
    bool m_Running = false;
};

}  // namespace Kestrune::Server
