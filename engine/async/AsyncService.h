#pragma once
#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/async/MainThreadQueue.h"
#include "engine/async/RoutineCore.h"
#include "engine/core/Runtime.h"

namespace Kestrune::Engine {

class Component;
class GameObject;

// Runs routines: every resumption after a suspension happens here, in FramePhase::Scheduled of
// some frame, on the main thread. Before anything resumes a routine, the routine's owner is
// checked; a routine whose owner is gone is torn down instead (its frames destroyed, its awaiters
// woken with TaskCancelled). Use it through Routine.h and the awaitables; awaiters call the
// Resume* functions from await_suspend.
//
// Order within the Scheduled phase: owners are checked; completions (completion sources, ended
// routines, work posted from other threads) run; due delays run (scaled, then unscaled, each in
// due order); next-frame and wait-until waits run in the order they began; then completions
// caused by all that run too, so a routine that ends wakes its awaiters in the same frame.
class AsyncService : public EngineService {
public:
    using Wake = AsyncDetail::Wake;
    using RoutineCore = AsyncDetail::RoutineCore;

    AsyncService();
    ~AsyncService() override;

    // The service of the current engine, created on first use.
    static AsyncService& Get();

    void OnPhase(FramePhase phase) override;

    // Starts a routine now: it runs on the caller's stack until it first suspends. With an owner,
    // an owner that is not active and enabled cancels it before it runs at all.
    void Launch(const std::shared_ptr<RoutineCore>& routine, Component* owner);
    void Launch(const std::shared_ptr<RoutineCore>& routine, GameObject* owner);
    void Launch(const std::shared_ptr<RoutineCore>& routine);

    // Ends a routine without resuming it. If it is running right now (it cancelled itself, or
    // disabled its own owner) it is torn down as soon as it next suspends.
    void Cancel(RoutineCore& routine);
    // Cancels every routine owned by this component or game object.
    void CancelOwnedBy(ObjectId owner);

    // ---- for awaiters
    // In the first later frame whose (scaled or unscaled) time reached now + seconds; seconds <= 0
    // means the next frame.
    void ResumeAfter(double seconds, bool unscaled, Wake wake);
    void ResumeNextFrame(Wake wake);
    // Asks `poller` once per frame, from the next frame on, until it says yes.
    void ResumeWhen(AsyncDetail::Poller* poller, Wake wake);
    // In the current drain if one is running, else in the next frame.
    void ResumeSoon(Wake wake);
    // Resumes now if the wake is still current and the owner is alive. Main thread, in a drain.
    void Resume(const Wake& wake);
    // For completions from other threads.
    const std::shared_ptr<MainThreadQueue>& Queue() const { return m_Queue; }

    size_t LiveRoutines() const { return m_Live.size(); }

private:
    struct Timer {
        double due;
        uint64_t frame;  // registered in this frame; resumes only in a later one
        uint64_t order;
        Wake wake;
    };
    struct TimerLater {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };
    using TimerHeap = std::priority_queue<Timer, std::vector<Timer>, TimerLater>;
    struct FrameWait {
        uint64_t frame;
        Wake wake;
        AsyncDetail::Poller* poller = nullptr;
    };
    struct OwnerEntry {
        RoutineCore::OwnerKind kind;
        ObjectId id;
        uint32_t epoch = 0;
        std::vector<RoutineCore*> routines;
    };

    void LaunchWithOwner(const std::shared_ptr<RoutineCore>& r, RoutineCore::OwnerKind kind, Object* owner,
                         uint32_t epoch);
    void Run(RoutineCore& r, std::coroutine_handle<> frame);
    void AfterRun(RoutineCore& r);
    void Finish(RoutineCore& r);
    void Teardown(RoutineCore& r);
    void Unlist(RoutineCore& r);
    void WakeWaiters(RoutineCore& r);
    bool OwnerAlive(const RoutineCore& r) const;
    bool OwnerAlive(const OwnerEntry& e) const;
    void OwnerGone(uint64_t key, uint32_t epoch);
    void SweepOwners();
    void DrainQueue();
    void RunTimers(TimerHeap& heap, double now);
    void RunFrameWaits();
    uint64_t Frame() const;

    Runtime* m_Engine;
    std::shared_ptr<AsyncService*> m_Self;  // lets owner subscriptions outlive the service safely
    std::shared_ptr<MainThreadQueue> m_Queue;
    std::vector<std::shared_ptr<RoutineCore>> m_Live;
    std::unordered_map<uint64_t, OwnerEntry> m_Owners;
    TimerHeap m_Scaled, m_Unscaled;
    std::vector<FrameWait> m_FrameWaits;
    uint64_t m_NextOrder = 0;
    bool m_Draining = false;
    bool m_Closing = false;
};

}  // namespace Kestrune::Engine
