#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/ApiError.h"
#include "server/ForwardedFor.h"

namespace Kestrune::Server {

// Reads each connection's next request in full before any worker sees it, on one thread that
// polls every open connection: a client that sends a byte now and then costs a socket and a
// buffer, never a worker. Each request has deadlines of its own, counted from its first byte
// and from the end of its head, so trickling cannot stretch them. A request that misses one,
// or whose framing is refused (head too large, body too large, no length), is answered here
// and its connection closed; everything else is left to the HTTP layer.
class RequestGatherer {
public:
    struct Limits {
        int IdleSeconds = 5;    // for the first byte of each request
        int HeaderSeconds = 10;
        int BodySeconds = 10;
        size_t MaxHeadBytes = 16 * 1024;
        size_t MaxBodyBytes = 64 * 1024;
        size_t MaxConnectionsPerAddress = 0;  // 0: no bound
        // Proxies whose X-Forwarded-For names the client (ForwardedFor.h): their connections are
        // counted against the client's address, request by request, not against their own.
        std::vector<std::string> TrustedProxies;
    };

    // One whole request, taken off its connection; the connection travels with it.
    struct Request {
        int Fd = -1;
        std::string PeerAddress;    // the socket's other end
        std::string ClientAddress;  // whom the request is from: the peer, or the client behind a trusted proxy
        int PeerPort = 0;
        std::string Bytes;  // head and body of this request, nothing more
        std::string Rest;   // whatever came after it: the start of the next request
        size_t Served = 0;  // requests answered on this connection before this one
    };

    // Called on the gatherer's thread; must not block.
    using Dispatch = std::function<void(Request)>;

    RequestGatherer(Limits limits, Dispatch dispatch);
    ~RequestGatherer();
    RequestGatherer(const RequestGatherer&) = delete;
    RequestGatherer& operator=(const RequestGatherer&) = delete;

    void Start();
    // Closes every connection it holds; connections handed to it later are closed at once.
    void Stop();

    // A freshly accepted connection. Any thread.
    void Adopt(int fd);
    // The connection of an answered request, kept for its next one. Any thread.
    void KeepAlive(Request request);
    // Moves the next request out of `request.Rest` into `request.Bytes` (counting the one just
    // answered as served) when Rest holds all of it and it is one this gatherer would pass on
    // as it is: nothing to refuse, no 100 Continue to send. False leaves the request untouched,
    // for KeepAlive. Any thread.
    bool TakeWhole(Request& request) const;
    // The connection of an answered request, to be closed. Any thread. Input still arriving is
    // read and dropped for a moment first, so the reply is not lost to a reset.
    void Close(Request request);

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Idle, Head, Body, Closing };

    struct Connection {
        int Fd = -1;
        std::string Peer;     // the socket's other end
        std::string Address;  // the client's, whose bound the connection counts against
        int Port = 0;
        std::string Buffer;
        Phase State = Phase::Idle;
        Clock::time_point Deadline;
        size_t HeadEnd = 0;
        size_t BodyLength = 0;
        size_t Served = 0;
        bool HoldsSlot = false;  // counted against its address's bound
    };

    void Run();
    void Wake();
    void Enqueue(Connection connection);
    void OnReadable(int fd);
    void Advance(int fd);
    void ExpireDue(Clock::time_point now);
    void Refuse(Connection& connection, int status, ApiErrorCode code, const std::string& message);
    void StartClosing(Connection& connection);
    void Drop(int fd);
    void CloseNow(Connection& connection);
    void ReleaseSlot(Connection& connection);
    // Takes a slot of the connection's address; false when the address has none left.
    bool TakeSlot(Connection& connection);
    // A trusted proxy's request counts against its client: moves the connection's slot there.
    bool CountAgainstClient(Connection& connection);

    Limits m_Limits;
    ForwardedFor m_Forwarded;
    Dispatch m_Dispatch;
    std::thread m_Thread;
    int m_WakeRead = -1;
    int m_WakeWrite = -1;

    // Only the gatherer's thread touches the connections it polls.
    std::unordered_map<int, Connection> m_Connections;

    mutable std::mutex m_Mutex;  // guards what follows
    std::vector<Connection> m_Incoming;
    std::unordered_map<std::string, size_t> m_PerAddress;
    bool m_Running = false;
    bool m_Stopping = false;
};

}  // namespace Kestrune::Server
