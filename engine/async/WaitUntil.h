#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async/AsyncService.h"

namespace Kestrune::Engine {

// Goes on at once when the condition already holds; otherwise asks it once per frame from the
// next frame on (never for a routine whose owner is gone). An exception from the condition is
// rethrown into the awaiting task.
class WaitUntilAwaiter : private AsyncDetail::Poller {
public:
    using EngineAwaitableTag = void;

    WaitUntilAwaiter(std::function<bool()> condition, bool wanted)
        : m_Condition(std::move(condition)), m_Wanted(wanted) {}
    WaitUntilAwaiter(WaitUntilAwaiter&&) = default;

    bool await_ready() { return m_Condition() == m_Wanted; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto& routine = *h.promise().routine;
        routine.Service().ResumeWhen(this, routine.Suspend(h));
    }
    void await_resume() const {
        if (m_Error) std::rethrow_exception(m_Error);
    }

private:
    bool Poll() override {
        try {
            return m_Condition() == m_Wanted;
        } catch (...) {
            m_Error = std::current_exception();
            return true;
        }
    }

    std::function<bool()> m_Condition;
    bool m_Wanted;
    std::exception_ptr m_Error;
};

inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition) { return {std::move(condition), true}; }
inline WaitUntilAwaiter WaitWhile(std::function<bool()> condition) { return {std::move(condition), false}; }

}  // namespace Kestrune::Engine
