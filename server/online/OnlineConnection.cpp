/*
 * Carries one client from HTTP upgrade to WebSocket traffic and down to a single farewell to the
 * lobby. Run reads the request, OnUpgradeRequest accepts or answers 404, and then a read loop and
 * a write loop run side by side. Handlers hold a shared_ptr to the connection, so it lives while
 * an operation is pending and must be owned by a shared_ptr before Run.
 */
#include "server/online/OnlineConnection.h"

#include <chrono>

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket.hpp>

#include "online/Protocol.h"
#include "online/ServerCodec.h"
#include "server/online/OnlineLobby.h"
#include "server/online/OnlineServer.h"

namespace Kestrune::Server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

OnlineConnection::OnlineConnection(boost::asio::ip::tcp::socket socket, OnlineServer& server, std::string address)
    : m_Ws(std::move(socket)), m_Server(server), m_Address(std::move(address)) {}

OnlineConnection::~OnlineConnection() { m_Server.Release(m_Address); }

void OnlineConnection::Run() {
    beast::get_lowest_layer(m_Ws).expires_after(std::chrono::seconds(10));
    http::async_read(beast::get_lowest_layer(m_Ws), m_Buffer, m_Upgrade,
                     [self = shared_from_this()](const beast::error_code& ec, size_t) { self->OnUpgradeRequest(ec); });
}

void OnlineConnection::OnUpgradeRequest(const beast::error_code& ec) {
    if (ec) return;
    if (!websocket::is_upgrade(m_Upgrade) || m_Upgrade.target() != Online::Protocol::Path) {
        auto reply = std::make_shared<http::response<http::string_body>>(http::status::not_found, m_Upgrade.version());
        reply->set(http::field::content_type, "text/plain");
        reply->body() = "online play is a WebSocket at /online\n";
        reply->prepare_payload();
        // The handler captures reply because the message must outlive the asynchronous write.
        http::async_write(beast::get_lowest_layer(m_Ws), *reply, [self = shared_from_this(), reply](const beast::error_code&, size_t) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->m_Ws).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        });
        return;
    }
    // The WebSocket stream has its own timeouts, set just below, so the timer of the TCP stream
    // has to be off.
    beast::get_lowest_layer(m_Ws).expires_never();
    const OnlineOptions& options = m_Server.Options();
    websocket::stream_base::timeout timeout{std::chrono::seconds(10), std::chrono::milliseconds(options.IdleCloseMs), true};
    m_Ws.set_option(timeout);
    m_Ws.read_message_max(options.MaxMessageBytes);
    m_Ws.text(true);
    m_Ws.async_accept(m_Upgrade, [self = shared_from_this()](const beast::error_code& error) {
        if (error) return;
        self->m_Open = true;
        self->m_Buffer.clear();
        self->ReadNext();
        // Sends what was queued before the handshake finished, since WriteNext does nothing until
        // m_Open is set.
        self->WriteNext();
    });
}

void OnlineConnection::ReadNext() {
    m_Ws.async_read(m_Buffer, [self = shared_from_this()](const beast::error_code& ec, size_t) { self->OnRead(ec); });
}

// Counts messages in windows of at least one second, dropped ones included. With a limit of 20 and
// a TimeScale of 0.5, 40 pass per window; a scale of 0 or above 1 leaves the limit at 20.
bool OnlineConnection::WithinRate() {
    const int64_t now = SteadyMs();
    if (now - m_WindowStartMs >= 1000) {
        m_WindowStartMs = now;
        m_InWindow = 0;
    }
    // A match played faster sends faster in proportion.
    const OnlineOptions& options = m_Server.Options();
    const double scale = options.TimeScale > 0 && options.TimeScale < 1 ? options.TimeScale : 1;
    return ++m_InWindow <= static_cast<int>(options.MessagesPerSecond / scale);
}

void OnlineConnection::OnRead(const beast::error_code& ec) {
    if (ec) return Gone();
    const std::string text = beast::buffers_to_string(m_Buffer.data());
    m_Buffer.consume(m_Buffer.size());
    if (!WithinRate()) {
        Send(Online::ServerCodec::Encode(Online::ErrorReply{"rate_limited", "too many messages: this one was dropped"}));
    } else {
        m_Server.Lobby().Received(shared_from_this(), text);
    }
    // The next read starts only after this message is handled, so m_Buffer has one user at a time.
    // The lobby may have closed the connection meanwhile, which ends the loop.
    if (!m_Closing) ReadNext();
}

void OnlineConnection::Send(std::string text) {
    if (m_Closing || m_Gone) return;
    m_Out.push_back(std::move(text));
    WriteNext();
}

void OnlineConnection::WriteNext() {
    if (!m_Open || m_Writing || m_Gone) return;
    if (m_Out.empty()) {
        // Closing waits for an empty queue, so a refusal sent just before Close still goes out.
        // Setting m_Writing keeps a second close from starting.
        if (m_Closing) {
            m_Writing = true;
            m_Ws.async_close(websocket::close_code::normal, [self = shared_from_this()](const beast::error_code&) { self->Gone(); });
        }
        return;
    }
    m_Writing = true;
    // The buffer points into the front string, so it is popped only on completion; push_back on a
    // deque does not move it.
    m_Ws.async_write(boost::asio::buffer(m_Out.front()), [self = shared_from_this()](const beast::error_code& ec, size_t) {
        self->m_Writing = false;
        if (ec) return self->Gone();
        self->m_Out.pop_front();
        self->WriteNext();
    });
}

void OnlineConnection::Close() {
    if (m_Closing) return;
    m_Closing = true;
    // Before the handshake there is no WebSocket to close politely, so the socket is dropped at
    // once.
    if (!m_Open) return Gone();
    WriteNext();
}

void OnlineConnection::Gone() {
    if (m_Gone) return;
    // Set first, because closing the socket fails pending operations and their handlers come here
    // again; the lobby hears of the end once.
    m_Gone = true;
    m_Out.clear();
    beast::error_code ignored;
    beast::get_lowest_layer(m_Ws).socket().close(ignored);
    m_Server.Lobby().Closed(shared_from_this());
}

}  // namespace Kestrune::Server
