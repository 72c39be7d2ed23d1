#include "engine/async/AsyncService.h"

#include <algorithm>
#include <cmath>

#include "engine/async/TaskCancelled.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {
namespace {
// Float frame deltas add up with a small error; a delay that is due within this is due.
constexpr double kTimeSlack = 1e-6;

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "exception of unknown type";
    }
}
}  // namespace

AsyncService::AsyncService()
    : m_Engine(&Runtime::Current()),
      m_Self(std::make_shared<AsyncService*>(this)),
      m_Queue(std::make_shared<MainThreadQueue>()) {}

AsyncService::~AsyncService() {
    m_Closing = true;
    m_Self.reset();
    m_Queue->Close();
    // Whatever still runs now never resumes; free its frames while the engine is still there.
    while (!m_Live.empty()) {
        std::shared_ptr<RoutineCore> r = m_Live.back();
        if (r->m_Running) {
            Unlist(*r);  // cannot happen from the frame loop; leave that frame to its caller
            continue;
        }
        Teardown(*r);
    }
}

AsyncService& AsyncService::Get() { return Runtime::Current().Service<AsyncService>(); }

uint64_t AsyncService::Frame() const { return m_Engine->GetTime().frameCount; }

// ---- starting and ending routines

void AsyncService::Launch(const std::shared_ptr<RoutineCore>& r, Component* owner) {
    if (!owner) {
        m_Engine->ReportError("StartRoutine: no owner component");
        LaunchWithOwner(r, RoutineCore::OwnerKind::Component, nullptr, 0);
        return;
    }
    LaunchWithOwner(r, RoutineCore::OwnerKind::Component, owner, owner->EnableEpoch());
}

void AsyncService::Launch(const std::shared_ptr<RoutineCore>& r, GameObject* owner) {
    if (!owner) m_Engine->ReportError("StartRoutine: no owner object");
    LaunchWithOwner(r, RoutineCore::OwnerKind::GameObject, owner, 0);
}

void AsyncService::Launch(const std::shared_ptr<RoutineCore>& r) {
    LaunchWithOwner(r, RoutineCore::OwnerKind::None, nullptr, 0);
}

void AsyncService::LaunchWithOwner(const std::shared_ptr<RoutineCore>& r, RoutineCore::OwnerKind kind, Object* owner,
                                   uint32_t epoch) {
    r->m_Service = this;
    r->m_OwnerKind = kind;
    r->m_Owner = owner ? owner->InstanceId() : ObjectId{};
    r->m_OwnerEpoch = epoch;
    r->m_LiveSlot = m_Live.size();
    m_Live.push_back(r);

    if (!r->Root()) {
        r->m_Error = std::make_exception_ptr(std::logic_error("started an empty task"));
        r->m_Status = RoutineStatus::Failed;
        Unlist(*r);
        m_Engine->ReportError("routine failed: started an empty task");
        return;
    }
    if (m_Closing || (kind != RoutineCore::OwnerKind::None && !OwnerAlive(*r))) {
        Teardown(*r);
        return;
    }
    if (kind != RoutineCore::OwnerKind::None) {
        uint64_t key = r->m_Owner.Packed();
        auto it = m_Owners.find(key);
        if (it != m_Owners.end() && it->second.epoch != epoch) {
            // The owner went away and came back without us hearing of it; its old routines are stale.
            OwnerGone(key, it->second.epoch);
            it = m_Owners.end();
        }
        if (it == m_Owners.end()) {
            it = m_Owners.emplace(key, OwnerEntry{kind, r->m_Owner, epoch, {}}).first;
            if (kind == RoutineCore::OwnerKind::Component) {
                // Fires from inside OnDisable / destruction, while the component still exists.
                std::weak_ptr<AsyncService*> self = m_Self;
                static_cast<Component*>(owner)->ListenWhileEnabled(Subscription([self, key, epoch] {
                    if (auto s = self.lock()) (*s)->OwnerGone(key, epoch);
                }));
            }
        }
        r->m_OwnerSlot = it->second.routines.size();
        r->m_OwnerListed = true;
        it->second.routines.push_back(r.get());
    }
    Run(*r, r->Root());
}

void AsyncService::Run(RoutineCore& r, std::coroutine_handle<> frame) {
    std::shared_ptr<RoutineCore> keep = r.shared_from_this();
    r.m_Running = true;
    // Task frames catch everything into their promise, so resume never throws. A cancel asked
    // for meanwhile stops the chain at its next hand-over.
    for (std::coroutine_handle<> next = frame; next && !r.m_CancelRequested; next = std::exchange(r.m_Next, {}))
        next.resume();
    r.m_Next = {};
    r.m_Running = false;
    AfterRun(r);
}

void AsyncService::AfterRun(RoutineCore& r) {
    if (r.m_Status != RoutineStatus::Running) return;
    if (r.Root().done()) {
        Finish(r);
    } else if (r.m_CancelRequested || !OwnerAlive(r)) {
        Teardown(r);
    } else if (!r.m_Suspended) {
        m_Engine->ReportError("routine suspended on something that cannot resume it");
        Teardown(r);
    }
}

void AsyncService::Finish(RoutineCore& r) {
    std::shared_ptr<RoutineCore> keep = r.shared_from_this();
    Unlist(r);
    r.m_Suspended = {};
    ++r.m_Serial;
    r.CollectOutcome();
    if (r.m_Status == RoutineStatus::Failed && r.m_Waiters.empty())
        m_Engine->ReportError("uncaught exception in routine: " + Describe(r.m_Error));
    WakeWaiters(r);
}

void AsyncService::Teardown(RoutineCore& r) {
    if (r.m_Status != RoutineStatus::Running) return;
    std::shared_ptr<RoutineCore> keep = r.shared_from_this();
    r.m_Status = RoutineStatus::Cancelled;
    r.m_Error = std::make_exception_ptr(TaskCancelled("routine cancelled"));
    r.m_Suspended = {};
    ++r.m_Serial;
    Unlist(r);
    // Destructors of the frames' locals run here and may call back into the service.
    r.DestroyFrames();
    WakeWaiters(r);
}

void AsyncService::Cancel(RoutineCore& r) {
    if (r.m_Status != RoutineStatus::Running) return;
    if (r.m_Running)
        r.m_CancelRequested = true;
    else
        Teardown(r);
}

void AsyncService::CancelOwnedBy(ObjectId owner) {
    auto it = m_Owners.find(owner.Packed());
    if (it != m_Owners.end()) OwnerGone(it->first, it->second.epoch);
}

void AsyncService::Unlist(RoutineCore& r) {
    if (r.m_OwnerListed) {
        r.m_OwnerListed = false;
        auto it = m_Owners.find(r.m_Owner.Packed());
        if (it != m_Owners.end()) {
            auto& list = it->second.routines;
            size_t i = r.m_OwnerSlot;
            if (i < list.size() && list[i] == &r) {
                list[i] = list.back();
                list[i]->m_OwnerSlot = i;
                list.pop_back();  // after the move: when r was last, list[i] was r itself
            }
        }
    }
    size_t i = r.m_LiveSlot;
    if (i < m_Live.size() && m_Live[i].get() == &r) {
        std::shared_ptr<RoutineCore> keep = std::move(m_Live[i]);  // the caller may hold the last other reference
        if (i + 1 != m_Live.size()) {
            m_Live[i] = std::move(m_Live.back());
            m_Live[i]->m_LiveSlot = i;
        }
        m_Live.pop_back();
    }
}

void AsyncService::WakeWaiters(RoutineCore& r) {
    for (auto& w : std::exchange(r.m_Waiters, {})) ResumeSoon(std::move(w));
}

// ---- owners

bool AsyncService::OwnerAlive(const RoutineCore& r) const {
    switch (r.m_OwnerKind) {
        case RoutineCore::OwnerKind::None:
            return true;
        case RoutineCore::OwnerKind::Component: {
            auto* c = static_cast<Component*>(Object::Resolve(r.m_Owner));
            return c && c->IsActiveAndEnabled() && c->EnableEpoch() == r.m_OwnerEpoch;
        }
        case RoutineCore::OwnerKind::GameObject: {
            auto* g = static_cast<GameObject*>(Object::Resolve(r.m_Owner));
            return g && g->ActiveInHierarchy() && !g->IsDestroyed();
        }
    }
    return false;
}

bool AsyncService::OwnerAlive(const OwnerEntry& e) const {
    if (e.kind == RoutineCore::OwnerKind::Component) {
        auto* c = static_cast<Component*>(Object::Resolve(e.id));
        return c && c->IsActiveAndEnabled() && c->EnableEpoch() == e.epoch;
    }
    auto* g = static_cast<GameObject*>(Object::Resolve(e.id));
    return g && g->ActiveInHierarchy() && !g->IsDestroyed();
}

void AsyncService::OwnerGone(uint64_t key, uint32_t epoch) {
    auto it = m_Owners.find(key);
    if (it == m_Owners.end() || it->second.epoch != epoch) return;
    std::vector<RoutineCore*> routines = std::move(it->second.routines);
    m_Owners.erase(it);
    std::vector<std::shared_ptr<RoutineCore>> keep;
    keep.reserve(routines.size());
    for (RoutineCore* r : routines) {
        r->m_OwnerListed = false;
        keep.push_back(r->shared_from_this());
    }
    for (auto& r : keep) Cancel(*r);
}

void AsyncService::SweepOwners() {
    // Catches what no OnDisable reports: a game object owner deactivated, a component disabled
    // before it was ever enabled.
    std::vector<std::pair<uint64_t, uint32_t>> gone;
    for (auto& [key, entry] : m_Owners)
        if (!OwnerAlive(entry)) gone.emplace_back(key, entry.epoch);
    for (auto& [key, epoch] : gone) OwnerGone(key, epoch);
}

// ---- resuming

void AsyncService::ResumeAfter(double seconds, bool unscaled, Wake wake) {
    if (!(seconds > 0)) {
        ResumeNextFrame(std::move(wake));
        return;
    }
    const TimeState& t = m_Engine->GetTime();
    Timer timer{(unscaled ? t.unscaledTime : t.time) + seconds, Frame(), m_NextOrder++, std::move(wake)};
    (unscaled ? m_Unscaled : m_Scaled).push(std::move(timer));
}

void AsyncService::ResumeNextFrame(Wake wake) { m_FrameWaits.push_back({Frame(), std::move(wake), nullptr}); }

void AsyncService::ResumeWhen(AsyncDetail::Poller* poller, Wake wake) {
    m_FrameWaits.push_back({Frame(), std::move(wake), poller});
}

void AsyncService::ResumeSoon(Wake wake) {
    m_Queue->Post([this, w = std::move(wake)] { Resume(w); });
}

void AsyncService::Resume(const Wake& wake) {
    std::shared_ptr<RoutineCore> r = wake.routine.lock();
    if (!r || !r->IsSuspendedAt(wake.serial)) return;
    if (!OwnerAlive(*r)) {
        Teardown(*r);
        return;
    }
    std::coroutine_handle<> frame = std::exchange(r->m_Suspended, {});
    ++r->m_Serial;
    Run(*r, frame);
}

void AsyncService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Scheduled || m_Draining) return;
    m_Draining = true;
    SweepOwners();
    DrainQueue();
    const TimeState& t = m_Engine->GetTime();
    RunTimers(m_Scaled, t.time);
    RunTimers(m_Unscaled, t.unscaledTime);
    RunFrameWaits();
    DrainQueue();
    m_Draining = false;
}

void AsyncService::DrainQueue() {
    // Completions posted while this runs (a routine ending wakes its awaiters) run in this frame.
    for (;;) {
        auto work = m_Queue->TakeAll();
        if (work.empty()) return;
        for (auto& fn : work) GuardedCall::Run("main-thread work", fn);
    }
}

void AsyncService::RunTimers(TimerHeap& heap, double now) {
    uint64_t frame = Frame();
    std::vector<Timer> due, later;
    while (!heap.empty() && heap.top().due <= now + kTimeSlack) {
        Timer t = heap.top();
        heap.pop();
        (t.frame < frame ? due : later).push_back(std::move(t));
    }
    for (auto& t : later) heap.push(std::move(t));
    // Task frames keep what their body throws; this guards the rest of the list against the rare
    // failure of the resume machinery itself.
    for (auto& t : due) GuardedCall::Run("a routine continuation", [&] { Resume(t.wake); });
}

void AsyncService::RunFrameWaits() {
    uint64_t frame = Frame();
    std::vector<FrameWait> waits = std::exchange(m_FrameWaits, {});
    std::vector<FrameWait> keep;
    for (auto& w : waits) {
        if (w.frame >= frame) {
            keep.push_back(std::move(w));
            continue;
        }
        std::shared_ptr<RoutineCore> r = w.wake.routine.lock();
        if (!r || !r->IsSuspendedAt(w.wake.serial)) continue;
        if (!OwnerAlive(*r)) {
            Teardown(*r);
            continue;
        }
        if (w.poller) {
            // The poller lives in the suspended frame, which the check above proved is still there;
            // marked running so a predicate that cancels its own routine cannot free it mid-call.
            r->m_Running = true;
            bool ready = w.poller->Poll();
            r->m_Running = false;
            if (r->m_CancelRequested || !OwnerAlive(*r)) {
                Teardown(*r);
                continue;
            }
            if (!ready) {
                keep.push_back(std::move(w));
                continue;
            }
        }
        GuardedCall::Run("a routine continuation", [&] { Resume(w.wake); });
    }
    // Waits added while these ran go after the ones that were already waiting.
    for (auto& w : m_FrameWaits) keep.push_back(std::move(w));
    m_FrameWaits = std::move(keep);
}

}  // namespace Kestrune::Engine
