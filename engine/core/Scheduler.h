#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Kestrune::Engine {

// Handle of a delayed or repeating call; Cancel stops it. Copies share the call.
class CallHandle {
public:
    CallHandle() = default;
    void Cancel();
    bool Pending() const;

private:
    friend class Scheduler;
    struct State {
        bool cancelled = false;
        bool done = false;
    };
    explicit CallHandle(std::shared_ptr<State> s) : m_State(std::move(s)) {}
    std::shared_ptr<State> m_State;
};

// Delayed and repeating calls, run once per frame in due order. A call with an owner is dropped
// once the owner is freed, so it never runs into a dead object. A call that throws is reported
// through Runtime::ReportError; the other calls still run and a repeating call keeps repeating.
class Scheduler {
public:
    CallHandle Invoke(float delaySeconds, std::function<void()> fn, ObjectId owner = {}, bool unscaled = false);
    CallHandle InvokeRepeating(float delaySeconds, float intervalSeconds, std::function<void()> fn,
                               ObjectId owner = {}, bool unscaled = false);
    // Runs every call that is due at these clock readings.
    void RunDue(double scaledNow, double unscaledNow);
    void CancelAll();
    size_t Count() const { return m_Calls.size(); }

private:
    struct Call {
        double due;
        float interval;  // < 0: once
        bool unscaled;
        uint64_t order;
        ObjectId owner;
        std::function<void()> fn;
        std::shared_ptr<CallHandle::State> state;
    };
    std::vector<Call> m_Calls;
    uint64_t m_NextOrder = 0;
    double m_ScaledNow = 0, m_UnscaledNow = 0;
};

}  // namespace Kestrune::Engine
