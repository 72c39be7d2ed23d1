#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace Kestrune::Engine {

// Work handed to the main thread from any thread; the async service runs it inside the next
// frame (or the current one, while it drains). Once closed, posts are dropped: the engine is gone.
class MainThreadQueue {
public:
    // Thread-safe. False when the queue is closed and `work` was dropped.
    bool Post(std::function<void()> work);
    // Main thread: takes everything posted so far, in posting order.
    std::vector<std::function<void()>> TakeAll();
    void Close();

private:
    std::mutex m_Mutex;
    std::vector<std::function<void()>> m_Work;
    bool m_Closed = false;
};

}  // namespace Kestrune::Engine
