// The browser's FirebaseApp: the page has one thread, so "the worker" is a queue drained on the
// browser's next turn, which keeps the jobs' order and never runs one inside its caller.
#include <emscripten/emscripten.h>

#include <deque>
#include <stdexcept>

#include "platform/FirebaseApp.h"

namespace Kestrune::Platform {
namespace {
DependencyStatus s_Status = DependencyStatus::Available;
bool s_StartFailure = false;
std::deque<std::function<void()>> s_Jobs;
bool s_TurnAsked = false;

void RunQueued() {
    while (!s_Jobs.empty()) {
        auto job = std::move(s_Jobs.front());
        s_Jobs.pop_front();
        try {
            job();
        } catch (...) {
            // Continuations only talk to analytics and messaging, which never fail towards us.
        }
    }
}

void OnTurn(void*) {
    s_TurnAsked = false;
    RunQueued();
}
}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    if (s_StartFailure) throw std::runtime_error("Firebase dependency check could not be started");
    RunInBackground([continuation = std::move(continuation)] { continuation(s_Status); });
}

void FirebaseApp::RunInBackground(std::function<void()> work) {
    s_Jobs.push_back(std::move(work));
    if (!s_TurnAsked) {
        s_TurnAsked = true;
        emscripten_async_call(OnTurn, nullptr, 0);
    }
}

// Nothing can wait on one thread: what is queued runs now, in order.
void FirebaseApp::WaitForBackgroundWork() { RunQueued(); }

void FirebaseApp::SetDependencyStatus(DependencyStatus status) { s_Status = status; }

void FirebaseApp::SetStartFailure(bool fail) { s_StartFailure = fail; }

}  // namespace Kestrune::Platform
