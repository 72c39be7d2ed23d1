#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/HttpClient.h"

namespace Kestrune::TestSupport {

// Runs the engine's HTTP client the way frames would, until `done` holds (when given) and no
// post is pending, or 5 s pass. Anything a report might wrongly start is drained too.
inline void DrainWebhookPosts(const std::function<bool()>& done = {}) {
    auto& client = Engine::HttpClient::Current();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        client.PollUntilIdle(0.05);
        if (client.Pending() == 0 && (!done || done())) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more round: a report that loops would have queued another post by now.
    client.PollUntilIdle(0.2);
}

}  // namespace Kestrune::TestSupport
