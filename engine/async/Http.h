#pragma once
#include "engine/async/Task.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

namespace Kestrune::Engine {

// Sends `request` through HttpClient::Current() and completes with its result (a transport
// error is a result too, never an exception). Resumes in the frame whose input poll saw the
// reply. If the awaiting routine is cancelled first, the request is cancelled with it.
Task<HttpResult> Http(HttpRequest request);

}  // namespace Kestrune::Engine
