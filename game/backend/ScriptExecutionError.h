#pragma once
#include <string>

namespace Kestrune::PlayFab {

// A cloud function that failed inside an otherwise successful call.
struct ScriptExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;

    bool operator==(const ScriptExecutionError&) const = default;
};

}  // namespace Kestrune::PlayFab
