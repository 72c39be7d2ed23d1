/*
 * Passes the Input phase on to the HTTP client and ignores other phases; Attach fetches the
 * service through the current runtime.
 */
#include "engine/net/NetService.h"

#include "engine/net/HttpClient.h"

namespace Kestrune::Engine {

void NetService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) HttpClient::Current().Poll();
}

NetService& NetService::Attach() {
    return Runtime::Current().Service<NetService>();
}

}  // namespace Kestrune::Engine
