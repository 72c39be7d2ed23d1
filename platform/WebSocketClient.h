#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Kestrune::Platform {

// One WebSocket connection that keeps itself up: it connects, sends the greeting (the online
// hello with the session ticket) as the first frame of every connection, and after a drop
// connects again with a growing pause until Stop. Nothing runs on its own: the network moves
// only inside Poll/Wait, so what arrives is handed over on the caller's thread (the game's main
// loop) and no callback ever runs elsewhere. No engine dependency: tools and tests link it too.
class WebSocketClient {
public:
    struct Event {
        enum class Kind { Opened, Message, Closed };
        Kind What = Kind::Message;
        std::string Text;  // the frame for Message; why it closed for Closed
    };

    struct Retry {
        std::chrono::milliseconds First{250};
        std::chrono::milliseconds Longest{4000};
    };

    // `url` is ws://host[:port]/path. A bad one reports Closed at the first Poll and never retries.
    explicit WebSocketClient(std::string url);
    WebSocketClient(std::string url, Retry retry);
    ~WebSocketClient();  // closes without waiting; nothing is delivered after
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // The first frame of every connection, sent before anything queued by Send.
    void SetGreeting(std::string text);
    // Starts connecting (again, after Stop).
    void Start();
    // Closes and stops reconnecting; a Closed event follows if it was open.
    void Stop();
    // Drops the connection as a lost network would; it reconnects after the first pause.
    void Drop();

    // Queues a text frame. Frames queued while down are dropped (false): the protocol resumes
    // from acknowledged numbers, so stale actions must not be replayed into a new connection.
    bool Send(std::string text);
    bool IsOpen() const;
    const std::string& Url() const;

    // Moves the network along without waiting and returns what arrived, in order.
    std::vector<Event> Poll();
    // For tools and tests (not the game's frame): waits up to `most` for at least one event.
    std::vector<Event> Wait(std::chrono::milliseconds most);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace Kestrune::Platform
