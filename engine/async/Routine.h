#pragma once
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/async/AsyncService.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCancelled.h"

namespace Kestrune::Engine {

class Component;
class GameObject;

namespace AsyncDetail {

template <typename T>
class TypedRoutineCore final : public RoutineCore {
public:
    explicit TypedRoutineCore(Task<T> task) : m_Task(std::move(task)) {
        if (m_Task.Valid()) m_Task.NativeHandle().promise().routine = this;
    }
    ~TypedRoutineCore() override = default;

    // Valid once the routine succeeded.
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_Value{};

protected:
    std::coroutine_handle<> Root() const override { return m_Task.NativeHandle(); }
    void CollectOutcome() override {
        try {
            if constexpr (std::is_void_v<T>) {
                m_Task.NativeHandle().promise().Take();
                m_Value = true;
            } else {
                m_Value.emplace(m_Task.NativeHandle().promise().Take());
            }
            m_Status = RoutineStatus::Succeeded;
        } catch (const TaskCancelled&) {
            m_Error = std::current_exception();
            m_Status = RoutineStatus::Cancelled;
        } catch (...) {
            m_Error = std::current_exception();
            m_Status = RoutineStatus::Failed;
        }
        DestroyFrames();
    }
    void DestroyFrames() override { Task<T> dying = std::move(m_Task); }

private:
    Task<T> m_Task;
};

}  // namespace AsyncDetail

// Handle of a started routine. Dropping it does not stop the routine (the service keeps it
// alive until it ends). Awaiting it from another task gives its result, rethrows its exception,
// or throws TaskCancelled when it was cancelled.
template <typename T = void>
class Routine {
    using Core = AsyncDetail::TypedRoutineCore<T>;

public:
    using EngineAwaitableTag = void;

    Routine() = default;
    explicit Routine(std::shared_ptr<Core> core) : m_Core(std::move(core)) {}

    RoutineStatus Status() const { return m_Core ? m_Core->Status() : RoutineStatus::Cancelled; }
    bool IsRunning() const { return Status() == RoutineStatus::Running; }
    bool IsDone() const { return !IsRunning(); }
    bool Succeeded() const { return Status() == RoutineStatus::Succeeded; }
    bool WasCancelled() const { return Status() == RoutineStatus::Cancelled; }
    // Its exception once it failed (or TaskCancelled once cancelled); null otherwise.
    std::exception_ptr Error() const { return m_Core ? m_Core->Error() : nullptr; }
    // Its value once it succeeded; null before and otherwise.
    template <typename U = T>
        requires(!std::is_void_v<U>)
    const U* Result() const {
        return m_Core && m_Core->m_Value ? &*m_Core->m_Value : nullptr;
    }

    void Cancel() const {
        if (m_Core && m_Core->Status() == RoutineStatus::Running) m_Core->Service().Cancel(*m_Core);
    }

    struct Awaiter {
        std::shared_ptr<Core> target;
        bool await_ready() const noexcept { return !target || target->Status() != RoutineStatus::Running; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> h) {
            target->AddWaiter(h.promise().routine->Suspend(h));
        }
        T await_resume() const {
            if (!target) throw TaskCancelled("awaiting an empty routine handle");
            switch (target->Status()) {
                case RoutineStatus::Succeeded:
                    if constexpr (std::is_void_v<T>)
                        return;
                    else
                        return *target->m_Value;
                case RoutineStatus::Running:
                    throw std::logic_error("routine resumed before the awaited routine ended");
                default:
                    std::rethrow_exception(target->Error());
            }
        }
    };
    Awaiter operator co_await() const noexcept { return Awaiter{m_Core}; }

private:
    std::shared_ptr<Core> m_Core;
};

// Starts `task` now as a routine owned by `owner`: it runs until it first suspends, then every
// resumption happens in a frame. When the owner is disabled or destroyed the routine is
// cancelled: it never resumes, its frames are destroyed, and routines awaiting it get
// TaskCancelled. An owner that is not active and enabled cancels it before it runs.
template <typename T>
Routine<T> StartRoutine(Component* owner, Task<T> task) {
    auto core = std::make_shared<AsyncDetail::TypedRoutineCore<T>>(std::move(task));
    AsyncService::Get().Launch(core, owner);
    return Routine<T>(core);
}

// Same, owned by a game object: cancelled when it is destroyed or inactive in the hierarchy.
template <typename T>
Routine<T> StartRoutine(GameObject* owner, Task<T> task) {
    auto core = std::make_shared<AsyncDetail::TypedRoutineCore<T>>(std::move(task));
    AsyncService::Get().Launch(core, owner);
    return Routine<T>(core);
}

// Fire-and-forget, owned by nobody: it runs to its end unless cancelled through its handle. An
// exception escaping it is reported through Runtime::ReportError.
template <typename T>
Routine<T> Spawn(Task<T> task) {
    auto core = std::make_shared<AsyncDetail::TypedRoutineCore<T>>(std::move(task));
    AsyncService::Get().Launch(core);
    return Routine<T>(core);
}

// Cancels every routine owned by this component or game object.
inline void StopRoutines(const Object* owner) {
    if (owner) AsyncService::Get().CancelOwnedBy(owner->InstanceId());
}

}  // namespace Kestrune::Engine
