#include "engine/async/Http.h"

#include <cstdint>

#include "engine/async/CompletionSource.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NetService.h"

namespace Kestrune::Engine {
namespace {
// Drops the transfer when the frame goes first; cancelling a finished id does nothing.
struct CancelOnExit {
    uint64_t id;
    ~CancelOnExit() { HttpClient::Current().Cancel(id); }
};
}  // namespace

Task<HttpResult> Http(HttpRequest request) {
    NetService::Attach();
    CompletionSource<HttpResult> done;
    CancelOnExit guard{HttpClient::Current().Send(std::move(request), [done](const HttpResult& r) { done.SetResult(r); })};
    co_return co_await done.Wait();
}

}  // namespace Kestrune::Engine
