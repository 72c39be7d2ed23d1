#include "server/HttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "server/BufferedStream.h"

namespace Kestrune::Server {

namespace {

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
    m_Gatherer = std::make_unique<RequestGatherer>(limits, [this](RequestGatherer::Request request) {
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
    if (!m_Workers) m_Workers = std::make_unique<httplib::ThreadPool>(m_WorkerCount);
    m_Gatherer->Start();
}

void HttpServer::StopServing() {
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
    const bool last = request.Served + 1 >= m_KeepAliveMaxRequests;
    bool answered = false;
    bool clientCloses = false;
    try {
        BufferedStream stream(request.Fd, request.Bytes, request.PeerAddress, request.PeerPort, m_WriteTimeout);
        answered = process_request(stream, last, clientCloses, nullptr);
    } catch (...) {
        // Only the reply is lost; the handlers' own faults were answered by the exception handler.
        answered = false;
    }
    if (answered && !clientCloses && !last) {
        m_Gatherer->KeepAlive(std::move(request));
    } else {
        m_Gatherer->Close(std::move(request));
    }
}

}  // namespace Kestrune::Server
