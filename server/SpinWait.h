#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sched.h>

namespace Kestrune::Server {

// Waiting by looking again instead of sleeping, for waits expected to be far shorter than what
// putting a thread to sleep and waking it costs (tens of microseconds on a virtual machine).
// The CPU is given to other threads between looks, and no more threads spin at once than there
// are cores, so spinning never starves a thread that has work. Callers bound the spin and sleep
// properly once it runs out.
class SpinWait {
public:
    using Clock = std::chrono::steady_clock;

    // True as soon as `ready()` is, false once `until` has passed without it, or at once when
    // enough other threads spin already.
    template <typename Ready>
    static bool Until(Clock::time_point until, Ready&& ready) {
        if (ready()) return true;
        if (s_Spinning.fetch_add(1, std::memory_order_relaxed) >= s_MostSpinning) {
            s_Spinning.fetch_sub(1, std::memory_order_relaxed);
            return false;
        }
        bool came = false;
        for (unsigned looks = 0;; ++looks) {
            if (ready()) {
                came = true;
                break;
            }
            if (Clock::now() >= until) break;
            if (looks >= QuickLooks) ::sched_yield();
        }
        s_Spinning.fetch_sub(1, std::memory_order_relaxed);
        return came;
    }

private:
    // Looks before the first yield: a wait of well under a microsecond ends without a system call.
    static constexpr unsigned QuickLooks = 64;

    static inline std::atomic<int> s_Spinning{0};
    static inline const int s_MostSpinning = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
};

}  // namespace Kestrune::Server
