/*
 * Function-local statics hold one count, starting at 0, and a limit of at least 1 even if
 * hardware_concurrency() returns 0.
 */
#include "server/SpinWait.h"

#include <algorithm>
#include <thread>

namespace Kestrune::Server {

std::atomic<int>& SpinWait::Spinning() {
    static std::atomic<int> spinning{0};
    return spinning;
}

int SpinWait::MostSpinning() {
    static const int most = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    return most;
}

}  // namespace Kestrune::Server
