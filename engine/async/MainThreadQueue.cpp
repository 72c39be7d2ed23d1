#include "engine/async/MainThreadQueue.h"

#include <utility>

namespace Kestrune::Engine {

bool MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(m_Mutex);
    if (m_Closed) return false;
    m_Work.push_back(std::move(work));
    return true;
}

std::vector<std::function<void()>> MainThreadQueue::TakeAll() {
    std::lock_guard lock(m_Mutex);
    return std::exchange(m_Work, {});
}

void MainThreadQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_Mutex);
        m_Closed = true;
        dropped.swap(m_Work);
    }
    // `dropped` dies outside the lock: closures may hold things whose destructors post.
}

}  // namespace Kestrune::Engine
