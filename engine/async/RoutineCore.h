#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Kestrune::Engine {

class AsyncService;

enum class RoutineStatus { Running, Succeeded, Failed, Cancelled };

namespace AsyncDetail {

class RoutineCore;

// Names one suspension of one routine. A wake is honoured only while that routine is still
// suspended at that very point, so stale wakes (after a cancel, or a resume by something else)
// are dropped without touching the frame.
struct Wake {
    std::weak_ptr<RoutineCore> routine;
    uint64_t serial = 0;
};

// Something a routine waits on that the service asks once per frame (wait-until).
class Poller {
public:
    // True when the routine may go on. Must not throw.
    virtual bool Poll() = 0;

protected:
    ~Poller() = default;
};

// The shared state of one running chain of tasks: its root frame, its owner, its single current
// suspension point and the routines awaiting it. Main thread only.
class RoutineCore : public std::enable_shared_from_this<RoutineCore> {
public:
    enum class OwnerKind { None, Component, GameObject };

    virtual ~RoutineCore() = default;
    RoutineCore(const RoutineCore&) = delete;
    RoutineCore& operator=(const RoutineCore&) = delete;

    RoutineStatus Status() const { return m_Status; }
    AsyncService& Service() const { return *m_Service; }
    std::exception_ptr Error() const { return m_Error; }

    // Called by an awaiter from await_suspend: the chain now waits at `frame` until the returned
    // wake is delivered to the service.
    Wake Suspend(std::coroutine_handle<> frame) {
        m_Suspended = frame;
        return {weak_from_this(), ++m_Serial};
    }
    bool IsSuspendedAt(uint64_t serial) const {
        return m_Status == RoutineStatus::Running && !m_Running && m_Suspended && m_Serial == serial;
    }
    // Hands control to `frame` once the running frame has suspended. The service's run loop
    // does the resume, so a long chain of tasks completing at once never deepens the stack
    // (whether or not the compiler turns symmetric transfer into a tail call).
    void TransferTo(std::coroutine_handle<> frame) { m_Next = frame; }
    // Lets another routine wait for this one to end (any way).
    void AddWaiter(Wake w) { m_Waiters.push_back(std::move(w)); }

protected:
    RoutineCore() = default;
    virtual std::coroutine_handle<> Root() const = 0;
    // The root frame finished: move its outcome into the core and free the frame.
    virtual void CollectOutcome() = 0;
    // Frees the root frame (and with it every frame of the chain) without running it further.
    virtual void DestroyFrames() = 0;

    std::exception_ptr m_Error;
    RoutineStatus m_Status = RoutineStatus::Running;

private:
    friend class Kestrune::Engine::AsyncService;

    AsyncService* m_Service = nullptr;
    bool m_Running = false;
    bool m_CancelRequested = false;
    uint64_t m_Serial = 0;
    std::coroutine_handle<> m_Suspended;
    std::coroutine_handle<> m_Next;
    std::vector<Wake> m_Waiters;

    OwnerKind m_OwnerKind = OwnerKind::None;
    ObjectId m_Owner;
    uint32_t m_OwnerEpoch = 0;
    size_t m_OwnerSlot = 0;
    bool m_OwnerListed = false;
    size_t m_LiveSlot = 0;
};

}  // namespace AsyncDetail
}  // namespace Kestrune::Engine
