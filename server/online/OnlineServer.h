#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "server/economy/EconomySettings.h"
#include "server/online/OnlineOptions.h"

namespace Kestrune::Server {

class Database;
class TitleData;
class SessionTickets;
class OnlineLobby;

// Online play's WebSocket port (PROTOCOL.md), a second port of the backend's process: the
// cpp-httplib of the HTTP side cannot upgrade a connection. One thread runs every connection,
// room and match, so the rooms need no locks; the store's calls are the only blocking ones.
class OnlineServer {
public:
    OnlineServer(OnlineOptions options, std::string host, Database& store, const TitleData& title,
                 const SessionTickets& tickets, EconomySettings economy, std::function<int64_t()> nowMs);
    ~OnlineServer();
    OnlineServer(const OnlineServer&) = delete;
    OnlineServer& operator=(const OnlineServer&) = delete;

    // Listens and starts the thread; returns the port. Throws std::runtime_error when it cannot.
    int Start();
    void Stop();
    int Port() const { return m_Port; }

    const OnlineOptions& Options() const { return m_Options; }
    OnlineLobby& Lobby() { return *m_Lobby; }
    // A new connection from `address`: false past the per-address cap.
    bool Admit(const std::string& address);
    void Release(const std::string& address);

private:
    void Listen(int port);
    void Accept();

    OnlineOptions m_Options;
    std::string m_Host;
    std::map<std::string, size_t> m_PerAddress;
    std::unique_ptr<boost::asio::io_context> m_Io;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> m_Acceptor;
    std::unique_ptr<OnlineLobby> m_Lobby;
    Database& m_Store;
    const TitleData& m_Title;
    const SessionTickets& m_Tickets;
    EconomySettings m_Economy;
    std::function<int64_t()> m_NowMs;
    std::thread m_Thread;
    int m_Port = 0;
};

}  // namespace Kestrune::Server
