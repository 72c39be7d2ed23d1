#include "platform/FirebaseApp.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Kestrune::Platform {
namespace {
std::atomic<DependencyStatus> s_Status{DependencyStatus::Available};
std::atomic<bool> s_StartFailure{false};

// One worker for the process. Never destroyed: a job still running while the process exits
// must not meet a worker that static destruction already took apart.
class Worker {
public:
    Worker() { std::thread([this] { Loop(); }).detach(); }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(m_Mutex);
            m_Jobs.push_back(std::move(job));
        }
        m_Wake.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_Running; });
    }

private:
    void Loop() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [this] { return !m_Jobs.empty(); });
            auto job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            m_Running = true;
            lock.unlock();
            try {
                job();
            } catch (...) {
                // Continuations only talk to analytics and messaging, which never fail towards us;
                // anything else must not end the worker.
            }
            lock.lock();
            m_Running = false;
            if (m_Jobs.empty()) m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<std::function<void()>> m_Jobs;
    bool m_Running = false;
};

Worker& TheWorker() {
    static Worker* worker = new Worker();
    return *worker;
}
}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (s_StartFailure.load()) throw std::runtime_error("Firebase dependency check could not be started");
    RunInBackground([continuation = std::move(continuation)] { continuation(s_Status.load()); });
}

void FirebaseApp::RunInBackground(std::function<void()> work) { TheWorker().Post(std::move(work)); }

void FirebaseApp::WaitForBackgroundWork() { TheWorker().WaitIdle(); }

void FirebaseApp::SetDependencyStatus(DependencyStatus status) { s_Status.store(status); }

void FirebaseApp::SetStartFailure(bool fail) { s_StartFailure.store(fail); }

}  // namespace Kestrune::Platform
