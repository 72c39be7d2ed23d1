#include "tests/platform/LoopbackWebSocketServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace Kestrune::Tests {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct LoopbackWebSocketServer::State {
    asio::io_context Io;
    tcp::acceptor Acceptor{Io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    mutable std::mutex Lock;
    std::vector<std::string> FirstFrames;
};

namespace {

struct Session : std::enable_shared_from_this<Session> {
    Session(tcp::socket socket, LoopbackWebSocketServer::State* state) : Stream(std::move(socket)), Shared(state) {}
    websocket::stream<tcp::socket> Stream;
    LoopbackWebSocketServer::State* Shared;  // outlives every handler: it owns the io_context
    beast::flat_buffer Buffer;
    std::string Reply;
    bool First = true;

    void Run() {
        Stream.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Read();
        });
    }

    void Read() {
        Stream.async_read(Buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (!ec) self->Answer(beast::buffers_to_string(self->Buffer.data()));
        });
    }

    void Answer(std::string frame) {
        Buffer.consume(Buffer.size());
        const bool first = std::exchange(First, false);
        if (first) {
            std::lock_guard guard(Shared->Lock);
            Shared->FirstFrames.push_back(frame);
        }
        if (frame == "cut") {
            beast::error_code ignored;
            Stream.next_layer().close(ignored);
            return;
        }
        if (frame == "close") {
            Stream.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {});
            return;
        }
        Reply = first ? "welcome" : "echo:" + frame;
        Stream.text(true);
        Stream.async_write(asio::buffer(Reply), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (!ec) self->Read();
        });
    }
};

void Accept(LoopbackWebSocketServer::State* state) {
    state->Acceptor.async_accept([state](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        std::make_shared<Session>(std::move(socket), state)->Run();
        Accept(state);
    });
}

}  // namespace

LoopbackWebSocketServer::LoopbackWebSocketServer() : m_State(std::make_unique<State>()) {
    Accept(m_State.get());
    m_Thread = std::thread([state = m_State.get()] { state->Io.run(); });
}

LoopbackWebSocketServer::~LoopbackWebSocketServer() {
    m_State->Io.stop();
    m_Thread.join();
}

std::string LoopbackWebSocketServer::Url() const {
    return "ws://127.0.0.1:" + std::to_string(m_State->Acceptor.local_endpoint().port()) + "/online";
}

std::vector<std::string> LoopbackWebSocketServer::FirstFrames() const {
    std::lock_guard guard(m_State->Lock);
    return m_State->FirstFrames;
}

}  // namespace Kestrune::Tests
