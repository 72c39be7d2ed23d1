#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kestrune::Tests {

// A WebSocket peer on a loopback port for the client's tests, on its own thread. It answers a
// connection's first frame (the greeting) with "welcome" and every later one with "echo:<frame>",
// except two orders: "cut" drops the TCP connection without a
// close frame (a lost network), "close" closes it properly. It keeps each connection's first
// frame, which must be the client's greeting.
class LoopbackWebSocketServer {
public:
    LoopbackWebSocketServer();
    ~LoopbackWebSocketServer();

    std::string Url() const;
    std::vector<std::string> FirstFrames() const;

    struct State;  // public for the file's handlers

private:
    std::unique_ptr<State> m_State;
    std::thread m_Thread;
};

}  // namespace Kestrune::Tests
