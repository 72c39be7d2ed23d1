#pragma once
#include <utility>

namespace Kestrune::Engine {

// Runs one callback out of a list the engine calls (event listeners, delayed calls, tween, UI
// and routine callbacks). What it throws is reported through Runtime::ReportError (stderr when no
// engine runs) and stops that callback alone: the rest of the list still runs. On the no-throw
// path this is only the call.
class GuardedCall {
public:
    // `where` names the kind of callback in the report ("an event listener").
    template <typename F, typename... Args>
    static bool Run(const char* where, F&& fn, Args&&... args) noexcept {
        try {
            std::forward<F>(fn)(std::forward<Args>(args)...);
            return true;
        } catch (...) {
            ReportCurrent(where);
            return false;
        }
    }

    // Reports the exception being handled; call it from a catch block.
    static void ReportCurrent(const char* where) noexcept;
};

}  // namespace Kestrune::Engine
