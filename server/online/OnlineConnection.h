#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "server/online/OnlinePeer.h"

namespace Kestrune::Server {

class OnlineServer;

// One client's WebSocket on the online port: the upgrade (path /online only), then text frames
// in to the lobby and out from a queue, one write at a time. Frames past the size limit close
// the connection (1009); more than the per-second limit are answered rate_limited and dropped;
// a connection silent through the idle time (pings unanswered) is closed.
class OnlineConnection : public OnlinePeer, public std::enable_shared_from_this<OnlineConnection> {
public:
    OnlineConnection(boost::asio::ip::tcp::socket socket, OnlineServer& server, std::string address);
    ~OnlineConnection() override;

    void Run();
    void Send(std::string text) override;
    void Close() override;

private:
    void OnUpgradeRequest(const boost::beast::error_code& ec);
    void ReadNext();
    void OnRead(const boost::beast::error_code& ec);
    void WriteNext();
    bool WithinRate();
    void Gone();

    boost::beast::websocket::stream<boost::beast::tcp_stream> m_Ws;
    OnlineServer& m_Server;
    std::string m_Address;
    boost::beast::flat_buffer m_Buffer;
    boost::beast::http::request<boost::beast::http::string_body> m_Upgrade;
    std::deque<std::string> m_Out;
    bool m_Open = false;
    bool m_Writing = false;
    bool m_Closing = false;
    bool m_Gone = false;
    int64_t m_WindowStartMs = 0;
    int m_InWindow = 0;
};

}  // namespace Kestrune::Server
