#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/GuardedCall.h"

namespace Kestrune::Engine {

void CallHandle::Cancel() {
    if (m_State) m_State->cancelled = true;
}

bool CallHandle::Pending() const { return m_State && !m_State->cancelled && !m_State->done; }

CallHandle Scheduler::Invoke(float delay, std::function<void()> fn, ObjectId owner, bool unscaled) {
    return InvokeRepeating(delay, -1.0f, std::move(fn), owner, unscaled);
}

CallHandle Scheduler::InvokeRepeating(float delay, float interval, std::function<void()> fn, ObjectId owner,
                                      bool unscaled) {
    auto state = std::make_shared<CallHandle::State>();
    double now = unscaled ? m_UnscaledNow : m_ScaledNow;
    m_Calls.push_back({now + std::max(0.0f, delay), interval, unscaled, m_NextOrder++, owner, std::move(fn), state});
    return CallHandle(state);
}

void Scheduler::RunDue(double scaledNow, double unscaledNow) {
    m_ScaledNow = scaledNow;
    m_UnscaledNow = unscaledNow;
    // Collect what is due now; calls added while these run wait for the next frame.
    std::vector<Call> due;
    for (auto it = m_Calls.begin(); it != m_Calls.end();) {
        double now = it->unscaled ? unscaledNow : scaledNow;
        if (it->state->cancelled) {
            it = m_Calls.erase(it);
        } else if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = m_Calls.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& c : due) {
        if (c.state->cancelled) continue;
        if (!c.owner.IsNull() && !Object::Resolve(c.owner)) {
            c.state->done = true;
            continue;
        }
        // A call that throws is reported alone: the rest of this frame's calls still run, and a
        // repeating one keeps its schedule.
        GuardedCall::Run("a delayed call", c.fn);
        if (c.interval >= 0 && !c.state->cancelled) {
            double now = c.unscaled ? unscaledNow : scaledNow;
            // A repeating call never runs twice in one frame, even after a long hitch.
            c.due = std::max(c.due + std::max(c.interval, 1e-4f), now + 1e-6);
            c.order = m_NextOrder++;
            m_Calls.push_back(std::move(c));
        } else {
            c.state->done = true;
        }
    }
}

void Scheduler::CancelAll() {
    for (auto& c : m_Calls) c.state->cancelled = true;
    m_Calls.clear();
}

}  // namespace Kestrune::Engine
