#pragma once
#include <chrono>

#include <sched.h>

namespace Kestrune::Server {

// Waiting by looking again instead of sleeping, for waits expected to be far shorter than what
// putting a thread to sleep and waking it costs (tens of microseconds on a virtual machine).
// The CPU is given to other threads between looks, so a spinning thread never starves one that
// has work. Callers bound the spin and sleep properly once it runs out.
class SpinWait {
public:
    using Clock = std::chrono::steady_clock;

    // True as soon as `ready()` is, false once `until` has passed without it.
    template <typename Ready>
    static bool Until(Clock::time_point until, Ready&& ready) {
        for (unsigned looks = 0;; ++looks) {
            if (ready()) return true;
            if (Clock::now() >= until) return false;
            if (looks >= QuickLooks) ::sched_yield();
        }
    }

private:
    // Looks before the first yield: a wait of well under a microsecond ends without a system call.
    static constexpr unsigned QuickLooks = 64;
};

}  // namespace Kestrune::Server
