#include "server/HttpServer.h"

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/BufferedStream.h"
#include "server/SpinWait.h"

namespace Kestrune::Server {

namespace {

// How long a worker waits for the next request of a connection it has just answered; a client
// that takes longer goes back to the gatherer.
constexpr auto NextRequestWait = std::chrono::microseconds(1500);
// The first part of that wait looks at the socket again and again instead of sleeping in poll:
// a client on the same machine is back within tens of microseconds, about what a wake-up costs.
// A client slower than this is not looked for that way again on this worker's turn.
constexpr auto NextRequestSpin = std::chrono::microseconds(200);
// Beyond this the next request is no quick one: the gatherer reads the rest.
constexpr size_t ReadAheadBytes = 16 * 1024;

// The accept loop's task queue: handing a connection over is quick, so it runs in place.
class InPlaceTasks : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
};

}  // namespace

HttpServer::HttpServer(const ServerOptions& options)
    : m_WorkerCount(options.WorkerThreads),
      m_KeepAliveMaxRequests(options.KeepAliveMaxRequests),
      m_WriteTimeout(options.WriteTimeoutSeconds) {
    RequestGatherer::Limits limits;
    limits.IdleSeconds = options.KeepAliveSeconds;
    limits.HeaderSeconds = options.HeaderTimeoutSeconds;
    limits.BodySeconds = options.BodyTimeoutSeconds;
    limits.MaxHeadBytes = options.MaxHeaderBytes;
    limits.MaxBodyBytes = options.MaxBodyBytes;
    limits.MaxConnectionsPerAddress = options.MaxConnectionsPerAddress;
    limits.TrustedProxies = options.TrustedProxies;
    m_Gatherer = std::make_unique<RequestGatherer>(limits, [this](RequestGatherer::Request request) {
        m_Waiting.fetch_add(1);
        m_Workers->enqueue([this, shared = std::make_shared<RequestGatherer::Request>(std::move(request))] {
            Serve(std::move(*shared));
        });
    });
    new_task_queue = [] { return new InPlaceTasks; };
    set_payload_max_length(options.MaxBodyBytes);
    set_tcp_nodelay(true);
}

HttpServer::~HttpServer() { StopServing(); }

void HttpServer::WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

void HttpServer::StartServing() {
    m_Stopping = false;
    if (!m_Workers) m_Workers = std::make_unique<httplib::ThreadPool>(m_WorkerCount);
    m_Gatherer->Start();
}

void HttpServer::StopServing() {
    m_Stopping = true;
    m_Gatherer->Stop();
    if (m_Workers) {
        m_Workers->shutdown();
        m_Workers.reset();
    }
}

bool HttpServer::process_and_close_socket(socket_t sock) {
    m_Gatherer->Adopt(sock);
    return true;
}

void HttpServer::Serve(RequestGatherer::Request request) {
    m_Waiting.fetch_sub(1);
    bool quickClient = true;
    for (;;) {
        const bool last = request.Served + 1 >= m_KeepAliveMaxRequests;
        bool answered = false;
        bool clientCloses = false;
        try {
            BufferedStream stream(request.Fd, request.Bytes, request.ClientAddress, request.PeerPort, m_WriteTimeout);
            answered = process_request(stream, last, clientCloses, nullptr);
            answered = stream.Flush() && answered;
        } catch (...) {
            // Only the reply is lost; the handlers' own faults were answered by the exception handler.
            answered = false;
        }
        if (!answered || clientCloses || last) return m_Gatherer->Close(std::move(request));
        if (!AwaitNext(request, quickClient)) return m_Gatherer->KeepAlive(std::move(request));
    }
}

bool HttpServer::AwaitNext(RequestGatherer::Request& request, bool& quickClient) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto until = start + NextRequestWait;
    char chunk[4096];
    for (;;) {
        if (m_Stopping || m_Waiting.load() > 0) return false;
        if (m_Gatherer->TakeWhole(request)) return true;
        if (request.Rest.size() >= ReadAheadBytes) return false;
        if (quickClient) {
            ssize_t n = -1;
            const bool came = SpinWait::Until(start + NextRequestSpin, [&] {
                n = ::recv(request.Fd, chunk, sizeof chunk, MSG_DONTWAIT);
                return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ||
                       m_Waiting.load(std::memory_order_relaxed) > 0;
            });
            if (came && n > 0) {
                request.Rest.append(chunk, static_cast<size_t>(n));
                continue;
            }
            if (came) return false;  // closed, failed, or others wait for a worker
            quickClient = false;
        }
        const auto left = std::chrono::ceil<std::chrono::microseconds>(until - Clock::now());
        if (left.count() <= 0) return false;
        const timespec wait{0, static_cast<long>(left.count()) * 1000};
        pollfd readable{request.Fd, POLLIN, 0};
        if (::ppoll(&readable, 1, &wait, nullptr) <= 0) return false;
        const ssize_t n = ::recv(request.Fd, chunk, sizeof chunk, 0);
        // The gatherer sees a closed or failed connection for itself.
        if (n <= 0) return false;
        request.Rest.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace Kestrune::Server
