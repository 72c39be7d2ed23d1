#pragma once
#include <functional>

namespace Kestrune::Platform {

// What the start-up check of the Firebase services reports.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

// Firebase's core stand-in: the dependency check, and the worker thread on which its
// continuations (and cloud messaging's replies) run.
class FirebaseApp {
public:
    // Checks (and would repair) what the services need; `continuation` runs on the worker thread.
    // Throws std::runtime_error when the check cannot be started.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);

    // Queues work for the worker thread; jobs run one after another, in order.
    static void RunInBackground(std::function<void()> work);
    // Blocks until every queued job has run (tests; leaving the process).
    static void WaitForBackgroundWork();

    // The desktop has everything the services need: Available unless set otherwise (tests).
    static void SetDependencyStatus(DependencyStatus status);
    // Tests: the next checks cannot even start.
    static void SetStartFailure(bool fail);
};

}  // namespace Kestrune::Platform
