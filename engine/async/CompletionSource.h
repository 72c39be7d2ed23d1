#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/async/AsyncService.h"
#include "engine/async/TaskCancelled.h"
#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {

// The awaitable end of a callback API: give copies to the callback, which calls SetResult once
// (from any thread); tasks co_await Wait(). Awaiters always resume on the main thread in a frame:
// in the frame's Scheduled phase after the completion (the same frame when it came during Input,
// e.g. from the HTTP poll). When every copy is dropped without a result, awaiters get
// TaskCancelled instead of waiting forever. Construct on the main thread while an engine runs.
template <typename T = void>
class CompletionSource {
    struct Unit {};
    using Value = std::conditional_t<std::is_void_v<T>, Unit, T>;

    struct State {
        std::mutex mutex;
        std::variant<std::monostate, Value, std::exception_ptr> outcome;
        std::vector<AsyncDetail::Wake> waiters;
        std::shared_ptr<MainThreadQueue> queue;

        bool Done() {
            std::lock_guard lock(mutex);
            return outcome.index() != 0;
        }
        template <size_t I, typename V>
        bool Complete(V&& v) {
            std::vector<AsyncDetail::Wake> wake;
            {
                std::lock_guard lock(mutex);
                if (outcome.index() != 0) return false;
                outcome.template emplace<I>(std::forward<V>(v));
                wake.swap(waiters);
            }
            if (!wake.empty())
                queue->Post([wake = std::move(wake)] {
                    // A routine still suspended here belongs to a live service: shutdown ends them all.
                    for (auto& w : wake)
                        if (auto r = w.routine.lock(); r && r->IsSuspendedAt(w.serial))
                            GuardedCall::Run("a routine continuation", [&] { r->Service().Resume(w); });
                });
            return true;
        }
    };
    // One per set of copies: the last copy dropping without a result cancels the awaiters.
    struct Producer {
        std::shared_ptr<State> state = std::make_shared<State>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() {
            state->template Complete<2>(std::make_exception_ptr(TaskCancelled("completion source dropped without a result")));
        }
    };

public:
    CompletionSource() : m_Producer(std::make_shared<Producer>()) {
        m_Producer->state->queue = AsyncService::Get().Queue();
    }

    // Each returns false when the source was already completed (the value is then ignored).
    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) const {
        return m_Producer->state->template Complete<1>(std::move(value));
    }
    template <typename U = T>
        requires std::is_void_v<U>
    bool SetResult() const {
        return m_Producer->state->template Complete<1>(Unit{});
    }
    bool SetException(std::exception_ptr error) const { return m_Producer->state->template Complete<2>(std::move(error)); }
    bool Cancel() const { return SetException(std::make_exception_ptr(TaskCancelled("operation cancelled"))); }
    bool IsCompleted() const { return m_Producer->state->Done(); }

    class Awaiter {
    public:
        using EngineAwaitableTag = void;
        explicit Awaiter(std::shared_ptr<State> s) : m_State(std::move(s)) {}

        bool await_ready() const { return m_State->Done(); }
        template <typename P>
        bool await_suspend(std::coroutine_handle<P> h) {
            std::lock_guard lock(m_State->mutex);
            if (m_State->outcome.index() != 0) return false;  // completed meanwhile on another thread
            m_State->waiters.push_back(h.promise().routine->Suspend(h));
            return true;
        }
        T await_resume() {
            std::lock_guard lock(m_State->mutex);
            if (m_State->outcome.index() == 2) std::rethrow_exception(std::get<2>(m_State->outcome));
            if constexpr (!std::is_void_v<T>) {
                if constexpr (std::is_copy_constructible_v<T>)
                    return std::get<1>(m_State->outcome);
                else
                    return std::move(std::get<1>(m_State->outcome));
            }
        }

    private:
        std::shared_ptr<State> m_State;
    };
    Awaiter Wait() const { return Awaiter(m_Producer->state); }

private:
    std::shared_ptr<Producer> m_Producer;
};

}  // namespace Kestrune::Engine
