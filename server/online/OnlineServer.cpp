/*
 * Accepts online play's TCP connections on an io_context and hands each admitted socket to an
 * OnlineConnection. Start builds the loop, then the lobby and acceptor that use it, and queues the
 * first accept before the thread runs the loop; Stop undoes this once the thread has been joined.
 * Admit counts connections per address and Release gives the place back.
 */
#include "server/online/OnlineServer.h"

#include <stdexcept>

#include <boost/asio/post.hpp>

#include "server/online/OnlineConnection.h"
#include "server/online/OnlineLobby.h"

namespace Kestrune::Server {

using boost::asio::ip::tcp;

OnlineServer::OnlineServer(OnlineOptions options, std::string host, Database& store, const TitleData& title,
                           const SessionTickets& tickets, EconomySettings economy, std::function<int64_t()> nowMs)
    : m_Options(options), m_Host(std::move(host)), m_Store(store), m_Title(title), m_Tickets(tickets),
      m_Economy(std::move(economy)), m_NowMs(std::move(nowMs)) {}

OnlineServer::~OnlineServer() { Stop(); }

// Each call makes a fresh acceptor, so a second try after a failed bind does not inherit a
// half-opened socket.
void OnlineServer::Listen(int port) {
    const tcp::endpoint endpoint(boost::asio::ip::make_address(m_Host), static_cast<unsigned short>(port));
    m_Acceptor = std::make_unique<tcp::acceptor>(*m_Io);
    m_Acceptor->open(endpoint.protocol());
    m_Acceptor->set_option(tcp::acceptor::reuse_address(true));
    m_Acceptor->bind(endpoint);
    m_Acceptor->listen(1024);
}

int OnlineServer::Start() {
    m_Io = std::make_unique<boost::asio::io_context>(1);
    m_Lobby = std::make_unique<OnlineLobby>(*m_Io, m_Store, m_Title, m_Tickets, m_Options, m_Economy, m_NowMs);
    try {
        try {
            Listen(m_Options.Port);
        } catch (const boost::system::system_error&) {
            // Port 0 already lets the system choose, so a retry would only repeat the same call.
            if (!m_Options.AnyPortWhenTaken || m_Options.Port == 0) throw;
            Listen(0);
        }
    } catch (const std::exception& e) {
        // With m_Io empty again, a later Stop returns at once.
        m_Acceptor.reset();
        m_Lobby.reset();
        m_Io.reset();
        throw std::runtime_error("cannot listen for online play on " + m_Host + ":" + std::to_string(m_Options.Port) + ": " + e.what());
    }
    m_Port = m_Acceptor->local_endpoint().port();
    // An accept must be pending before run(), which returns as soon as the loop has no work.
    Accept();
    m_Thread = std::thread([this] { m_Io->run(); });
    return m_Port;
}

// Call it from outside the loop's thread, which cannot join itself. A second call finds m_Io empty
// and does nothing.
void OnlineServer::Stop() {
    if (!m_Io) return;
    m_Io->stop();
    if (m_Thread.joinable()) m_Thread.join();
    m_Acceptor.reset();
    // The rooms' timers go before the loop they belong to; the connections its handlers hold, with it.
    m_Lobby.reset();
    m_Io.reset();
}

bool OnlineServer::Admit(const std::string& address) {
    size_t& count = m_PerAddress[address];
    // A cap of 0 means no limit. With a cap of 2, the third connection is refused until one is
    // released.
    if (m_Options.MaxConnectionsPerAddress != 0 && count >= m_Options.MaxConnectionsPerAddress) return false;
    ++count;
    return true;
}

void OnlineServer::Release(const std::string& address) {
    const auto it = m_PerAddress.find(address);
    if (it == m_PerAddress.end()) return;
    // Dropping the entry at zero keeps the map to addresses with open connections.
    if (--it->second == 0) m_PerAddress.erase(it);
}

void OnlineServer::Accept() {
    m_Acceptor->async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
        if (ec) {
            // Each handler queues the next accept; only an aborted one ends the chain.
            if (ec != boost::asio::error::operation_aborted) Accept();
            return;
        }
        boost::system::error_code ignored;
        const std::string address = socket.remote_endpoint(ignored).address().to_string();
        if (Admit(address)) {
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<OnlineConnection>(std::move(socket), *this, address)->Run();
        } else {
            socket.close(ignored);
        }
        Accept();
    });
}

}  // namespace Kestrune::Server
