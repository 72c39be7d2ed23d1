#pragma once
#include <stdexcept>
#include <string>

namespace Kestrune::Engine {

// Thrown into a routine that awaits something that was cancelled: another routine whose owner
// went away, a completion source cancelled or dropped without a result. Left uncaught, it ends the
// awaiting routine as cancelled too (quietly, not as an error).
class TaskCancelled : public std::runtime_error {
public:
    explicit TaskCancelled(const std::string& what = "task cancelled") : std::runtime_error(what) {}
};

}  // namespace Kestrune::Engine
