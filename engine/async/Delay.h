#pragma once
#include <coroutine>

#include "engine/async/AsyncService.h"

namespace Kestrune::Engine {

// Suspends until a later frame. Always suspends, so a loop of delays never spins within a frame.
class DelayAwaiter {
public:
    using EngineAwaitableTag = void;

    DelayAwaiter(double seconds, bool unscaled) : m_Seconds(seconds), m_Unscaled(unscaled) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto& routine = *h.promise().routine;
        routine.Service().ResumeAfter(m_Seconds, m_Unscaled, routine.Suspend(h));
    }
    void await_resume() const noexcept {}

private:
    double m_Seconds;
    bool m_Unscaled;
};

// Resumes in the first later frame whose scaled time has reached now + seconds (time scale
// applies; a time scale of 0 holds it). Zero or less: the next frame.
inline DelayAwaiter Delay(double seconds) { return {seconds, false}; }
// Same on the unscaled clock.
inline DelayAwaiter UnscaledDelay(double seconds) { return {seconds, true}; }
// Resumes in the next frame.
inline DelayAwaiter NextFrame() { return {0.0, false}; }

}  // namespace Kestrune::Engine
