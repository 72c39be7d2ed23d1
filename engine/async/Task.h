#pragma once
#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/async/RoutineCore.h"

namespace Kestrune::Engine {

template <typename T>
class Task;

namespace AsyncDetail {

// Only awaitables that resume through the async service may be awaited inside a Task: anything
// else could suspend a frame nobody ever resumes or destroys.
template <typename A>
concept EngineAwaitable = requires { typename std::remove_cvref_t<A>::EngineAwaitableTag; };

struct PromiseBase {
    std::coroutine_handle<> continuation;  // the awaiting frame; null for a routine's root
    RoutineCore* routine = nullptr;        // the chain this frame runs in

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> self) const noexcept {
            // Back to the awaiting frame through the routine's run loop: a trampoline instead of
            // symmetric transfer, which unoptimised builds do not turn into a tail call.
            if (auto next = self.promise().continuation) self.promise().routine->TransferTo(next);
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }

    template <EngineAwaitable A>
    A&& await_transform(A&& awaitable) const noexcept {
        return static_cast<A&&>(awaitable);
    }
};

template <typename T>
struct Promise : PromiseBase {
    std::variant<std::monostate, T, std::exception_ptr> result;

    Task<T> get_return_object() noexcept;
    void unhandled_exception() noexcept { result.template emplace<2>(std::current_exception()); }
    template <typename U = T>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        result.template emplace<1>(std::forward<U>(value));
    }
    T Take() {
        if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
        if (result.index() != 1) throw std::logic_error("task has no result");
        return std::move(std::get<1>(result));
    }
};

template <>
struct Promise<void> : PromiseBase {
    std::exception_ptr error;
    bool finished = false;

    Task<void> get_return_object() noexcept;
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void return_void() noexcept { finished = true; }
    void Take() {
        if (error) std::rethrow_exception(error);
        if (!finished) throw std::logic_error("task has no result");
    }
};

}  // namespace AsyncDetail

// A lazily started coroutine that owns its frame. It runs when awaited by another Task (same
// routine, same owner) or when started as a routine (StartRoutine / Spawn in Routine.h). An
// exception inside it is rethrown to its awaiter. Await it as an rvalue: co_await Child().
template <typename T = void>
class [[nodiscard]] Task {
public:
    using promise_type = AsyncDetail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;
    using EngineAwaitableTag = void;

    Task() = default;
    explicit Task(Handle h) : m_Handle(h) {}
    Task(Task&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().routine = parent.promise().routine;
            parent.promise().routine->TransferTo(child);
        }
        T await_resume() {
            if (!child) throw std::logic_error("awaiting an empty task");
            return child.promise().Take();
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{m_Handle}; }

    // For the routine machinery.
    Handle NativeHandle() const { return m_Handle; }

private:
    void Reset() {
        if (m_Handle) std::exchange(m_Handle, {}).destroy();
    }
    Handle m_Handle;
};

namespace AsyncDetail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace AsyncDetail

}  // namespace Kestrune::Engine
