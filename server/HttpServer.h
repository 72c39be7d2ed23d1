#pragma once
#include <httplib.h>

#include <atomic>
#include <memory>

#include "server/RequestGatherer.h"
#include "server/ServerOptions.h"

namespace Kestrune::Server {

// cpp-httplib's routing and request parsing, fed only whole requests: its accept loop hands
// each connection to a RequestGatherer, which reads every request in full before a worker of
// our own pool answers it. Slow or idle clients therefore never hold a worker, and a request
// has deadlines of its own rather than a timeout per read that each trickled byte renews.
// A keep-alive client mostly sends its next request right after its reply: the worker waits a
// moment for it and answers it too when it comes whole, sparing the hand-offs to the gatherer
// and back, unless other requests wait for a worker.
class HttpServer : public httplib::Server {
public:
    explicit HttpServer(const ServerOptions& options);
    ~HttpServer() override;

    // This build of cpp-httplib listens with a backlog of 5, too few for a burst of clients
    // connecting at once on a busy machine; listening again on the bound socket widens it.
    void WidenBacklog();
    // Before listen_after_bind.
    void StartServing();
    // After stop(), once the listening thread has returned: drops the connections waiting for
    // a request and lets the workers finish the requests they hold.
    void StopServing();

private:
    // Called by the accept loop for each new connection, on its own thread: hand it over.
    bool process_and_close_socket(socket_t sock) override;
    void Serve(RequestGatherer::Request request);
    // Waits a moment for the connection's next request, read here in full; false when it is not
    // there in time, not whole, or other connections wait for a worker meanwhile. A quick client
    // is looked for without sleeping at first; `quickClient` is cleared when it was not quick.
    bool AwaitNext(RequestGatherer::Request& request, bool& quickClient);

    std::unique_ptr<RequestGatherer> m_Gatherer;
    std::unique_ptr<httplib::ThreadPool> m_Workers;
    size_t m_WorkerCount;
    size_t m_KeepAliveMaxRequests;
    std::chrono::seconds m_WriteTimeout;
    // Requests handed to the pool that no worker has taken yet.
    std::atomic<size_t> m_Waiting{0};
    std::atomic<bool> m_Stopping{false};
};

}  // namespace Kestrune::Server
