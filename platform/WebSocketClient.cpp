// The native WebSocketClient on Boost.Beast. Its io_context runs only inside Poll/Wait, on the
// caller's thread, so the connection needs no locks and hands nothing to other threads.
#include "platform/WebSocketClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <optional>

#include "platform/WebSocketUrl.h"

namespace Kestrune::Platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

namespace {

// 1,048,576 bytes. A larger incoming message fails the read, which drops the connection.
constexpr size_t MaxFrame = 1 << 20;

// One attempt's socket and buffers. Handlers keep it alive, so dropping a connection only closes
// its socket; its handlers then run once with an error and see they are no longer current.
struct Connection {
    explicit Connection(asio::io_context& io) : Stream(io) {}
    websocket::stream<beast::tcp_stream> Stream;
    beast::flat_buffer Buffer;
    // While Writing is set, the front string is the buffer of the running write, so it must stay
    // in place until the write's handler pops it. A deque keeps its elements where they are when
    // others are pushed at either end.
    std::deque<std::string> Outbox;
    bool Writing = false;
    bool Open = false;
};

}  // namespace

// Current is both the live attempt and the test for stale handlers: each network handler holds its
// own Connection and returns when that is no longer Current, so a late result of a dropped socket
// cannot touch its successor.
struct WebSocketClient::Impl {
    Impl(std::string url, Retry retry) : Url(std::move(url)), RetryTimes(retry), Resolver(Io), Timer(Io) {
        Parsed = WebSocketUrl::Parse(Url);
        Pause = RetryTimes.First;
    }

    ~Impl() {
        // Cleared first, so that a timer handler run by the poll below does not connect again.
        Running = false;
        Timer.cancel();
        Close();
        // Let the aborted handlers run (and find nothing current) before the members go.
        Io.restart();
        Io.poll();
    }

    std::string Url;
    Retry RetryTimes;
    std::optional<WebSocketUrl> Parsed;
    std::string Greeting;
    // Declared before the resolver, timer and connection that use it, so it is destroyed after
    // them.
    asio::io_context Io;
    tcp::resolver Resolver;
    asio::steady_timer Timer;
    std::shared_ptr<Connection> Current;
    std::vector<Event> Events;
    std::chrono::milliseconds Pause;
    bool Running = false;
    bool Waiting = false;  // a reconnect is scheduled

    void Emit(Event::Kind kind, std::string text) { Events.push_back({kind, std::move(text)}); }

    void Start() {
        if (Running) return;
        // Running stays false for a bad address, so no retry is ever scheduled.
        if (!Parsed) {
            Emit(Event::Kind::Closed, "bad address: " + Url);
            return;
        }
        Running = true;
        Connect();
    }

    void Connect() {
        auto c = std::make_shared<Connection>(Io);
        Current = c;
        Resolver.async_resolve(Parsed->Host, Parsed->Port, [this, c](ErrorCode ec, tcp::resolver::results_type found) {
            if (c != Current) return;
            if (ec) return Fail(c, "cannot resolve " + Parsed->Host + ": " + ec.message());
            // The ten seconds cover the TCP connect only, not the name lookup before it.
            beast::get_lowest_layer(c->Stream).expires_after(std::chrono::seconds(10));
            beast::get_lowest_layer(c->Stream).async_connect(found, [this, c](ErrorCode ec2, auto) {
                if (c != Current) return;
                if (ec2) return Fail(c, "cannot connect: " + ec2.message());
                Handshake(c);
            });
        });
    }

    void Handshake(const std::shared_ptr<Connection>& c) {
        // Ends the connect deadline, which would otherwise cut the connection later; the WebSocket
        // timeouts set below take over.
        beast::get_lowest_layer(c->Stream).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        timeouts.idle_timeout = std::chrono::seconds(20);
        timeouts.keep_alive_pings = true;  // the server closes connections that stay silent
        c->Stream.set_option(timeouts);
        c->Stream.read_message_max(MaxFrame);
        c->Stream.async_handshake(Parsed->Host + ":" + Parsed->Port, Parsed->Path, [this, c](ErrorCode ec) {
            if (c != Current) return;
            if (ec) return Fail(c, "handshake failed: " + ec.message());
            c->Open = true;
            c->Stream.text(true);
            // Reset only after a full handshake, so a server that accepts TCP but refuses the
            // handshake still meets growing pauses.
            Pause = RetryTimes.First;
            Emit(Event::Kind::Opened, "");
            // Send refuses frames until Open is set, so the outbox is empty here and the greeting
            // goes out first.
            if (!Greeting.empty()) c->Outbox.push_front(Greeting);
            Write(c);
            Read(c);
        });
    }

    // Reads one whole message, then starts the next read from its own handler, so one read is
    // pending for as long as the connection is current.
    void Read(const std::shared_ptr<Connection>& c) {
        c->Stream.async_read(c->Buffer, [this, c](ErrorCode ec, size_t) {
            if (c != Current) return;
            if (ec) return Fail(c, ec == websocket::error::closed ? "closed by the server" : ec.message());
            Emit(Event::Kind::Message, beast::buffers_to_string(c->Buffer.data()));
            // Without this the next message would be appended to the bytes of this one.
            c->Buffer.consume(c->Buffer.size());
            Read(c);
        });
    }

    // Starts the front frame, and its handler calls Write again until the outbox is empty. The
    // stream allows one write at a time: a call during a write returns at once, and the handler
    // picks up the new frame.
    void Write(const std::shared_ptr<Connection>& c) {
        if (c->Writing || c->Outbox.empty()) return;
        c->Writing = true;
        c->Stream.async_write(asio::buffer(c->Outbox.front()), [this, c](ErrorCode ec, size_t) {
            c->Writing = false;
            if (c != Current) return;
            if (ec) return Fail(c, "send failed: " + ec.message());
            c->Outbox.pop_front();
            Write(c);
        });
    }

    // Closes the current socket at once; its handlers still pending end with an error.
    void Close() {
        if (!Current) return;
        ErrorCode ignored;
        beast::get_lowest_layer(Current->Stream).socket().close(ignored);
        // This makes the pending handlers stale, so the errors they end with are not reported as a
        // second loss.
        Current.reset();
    }

    // Ends the current connection, reports it once and schedules the next attempt. Drop passes
    // Current itself as `c`, and Close resets it, so `c` must not be used after Close.
    void Fail(const std::shared_ptr<Connection>& c, std::string why) {
        if (c != Current) return;
        Close();
        Emit(Event::Kind::Closed, std::move(why));
        if (Running) ScheduleReconnect();
    }

    void ScheduleReconnect() {
        Waiting = true;
        Timer.expires_after(Pause);
        // With the default Retry the waits are 250, 500, 1000, 2000 and 4000 ms, then stay at
        // 4000.
        Pause = std::min(Pause * 2, RetryTimes.Longest);
        Timer.async_wait([this](ErrorCode ec) {
            Waiting = false;
            // A timer that has already expired can no longer be cancelled. If Stop and Start came
            // in between, Current is set, and connecting here would replace the new attempt.
            if (ec || !Running || Current) return;
            Connect();
        });
    }

    void Stop() {
        Running = false;
        Timer.cancel();
        // Read before Close, which resets Current. Stopping an attempt that has not opened yet
        // emits nothing.
        const bool wasOpen = Current && Current->Open;
        Close();
        if (wasOpen) Emit(Event::Kind::Closed, "stopped");
    }
};

WebSocketClient::WebSocketClient(std::string url, Retry retry)
    : m_Impl(std::make_unique<Impl>(std::move(url), retry)) {}

WebSocketClient::WebSocketClient(std::string url) : WebSocketClient(std::move(url), Retry{}) {}

WebSocketClient::~WebSocketClient() = default;

void WebSocketClient::SetGreeting(std::string text) { m_Impl->Greeting = std::move(text); }
void WebSocketClient::Start() { m_Impl->Start(); }
void WebSocketClient::Stop() { m_Impl->Stop(); }

void WebSocketClient::Drop() {
    if (m_Impl->Current) m_Impl->Fail(m_Impl->Current, "dropped");
}

// True means queued, not sent: frames still in the outbox are lost with their connection.
bool WebSocketClient::Send(std::string text) {
    auto& c = m_Impl->Current;
    if (!c || !c->Open) return false;
    c->Outbox.push_back(std::move(text));
    m_Impl->Write(c);
    return true;
}

bool WebSocketClient::IsOpen() const { return m_Impl->Current && m_Impl->Current->Open; }
const std::string& WebSocketClient::Url() const { return m_Impl->Url; }

std::vector<WebSocketClient::Event> WebSocketClient::Poll() {
    // An io_context that has run out of work counts as stopped, and poll would do nothing until it
    // is restarted.
    m_Impl->Io.restart();
    m_Impl->Io.poll();
    return std::exchange(m_Impl->Events, {});
}

std::vector<WebSocketClient::Event> WebSocketClient::Wait(std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    m_Impl->Io.restart();
    m_Impl->Io.poll();
    // One handler need not produce an event (a finished name lookup only starts the connect), so
    // handlers run one by one until an event is there.
    while (m_Impl->Events.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) break;
        m_Impl->Io.restart();
        // Zero means the time is up or no work is left; a client that was never started therefore
        // returns at once instead of waiting out `most`.
        if (m_Impl->Io.run_one_for(until - now) == 0) break;
    }
    return std::exchange(m_Impl->Events, {});
}

}  // namespace Kestrune::Platform
