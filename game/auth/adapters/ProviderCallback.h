#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCancelled.h"
#include "engine/core/Runtime.h"
#include "game/services/Logger.h"

namespace Kestrune::Auth::Adapters {

// A provider that has not called back after this long has failed: a prompt left open, a
// callback lost, must not keep the screen waiting for ever.
inline constexpr double ProviderTimeoutSeconds = 30;

// Starts a provider call and waits for its one callback, or none after `timeoutSeconds` of
// real time (a provider's screen may stop the game's clock). `what` names the call in the
// warning of a timeout.
template <typename T>
Engine::Task<std::optional<T>> AwaitProviderCallback(std::string what, std::function<void(std::function<void(T)>)> start,
                                                      double timeoutSeconds = ProviderTimeoutSeconds) {
    Engine::CompletionSource<std::optional<T>> reply;
    Engine::Runtime::Current().GetScheduler().Invoke(
        static_cast<float>(timeoutSeconds),
        [reply, what] {
            if (reply.SetResult(std::nullopt)) Logger::LogWarning(what + ": no answer from the provider");
        },
        {}, true);
    start([reply](T value) { reply.SetResult(std::optional<T>(std::move(value))); });
    try {
        co_return co_await reply.Wait();
    } catch (const Engine::TaskCancelled&) {
        co_return std::nullopt;
    }
}

}  // namespace Kestrune::Auth::Adapters
