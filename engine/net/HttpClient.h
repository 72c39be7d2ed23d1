#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

namespace Kestrune::Engine {

// Non-blocking HTTP over libcurl's multi interface. Main thread only: the frame loop calls
// Poll once per frame and every completion runs inside it. Send never calls back directly,
// not even for a request that is refused at once.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;
    using ErrorHook = std::function<void(const std::string&)>;

    HttpClient();
    ~HttpClient();  // drops what is still pending; those callbacks never run
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Returns an id for Cancel; never 0.
    uint64_t Send(HttpRequest request, Callback onDone);
    // The callback of `id` will not run. Unknown or finished ids are ignored.
    void Cancel(uint64_t id);
    // Moves transfers along and runs the completions that are ready. Never waits, never throws:
    // an exception from a callback goes to the error hook.
    void Poll();
    // For tools and tests: polls, waiting on the sockets in between, until nothing is pending
    // (true) or `maxSeconds` have passed (false).
    bool PollUntilIdle(double maxSeconds);
    size_t Pending() const { return m_Transfers.size(); }

    // Gets what a callback threw. Default: a line on stderr.
    void SetErrorHook(ErrorHook hook);

    static HttpClient& Current();

    static constexpr long MaxConnectionsPerHost = 6;

private:
    struct Transfer;

    // Transport-independent (HttpClientCore.h): the bookkeeping both transports share.
    Transfer& Register(HttpRequest request, Callback onDone);
    // Fails a request that HttpRequestCheck refuses; true when it did.
    bool Refused(Transfer& transfer);
    void Fail(Transfer& transfer, const std::string& error);
    // Runs the callbacks of what has finished or was refused, each transfer gone before its own.
    void DeliverReady();
    void Report(const std::string& message) const;

    void* m_Multi = nullptr;  // CURLM*, kept out of this header
    uint64_t m_NextId = 1;
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> m_Transfers;
    std::vector<uint64_t> m_Ready;  // finished or refused, waiting for their callback
    ErrorHook m_ErrorHook;
    bool m_InPoll = false;
};

}  // namespace Kestrune::Engine
