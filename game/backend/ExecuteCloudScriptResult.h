#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/backend/ScriptExecutionError.h"

namespace Kestrune::PlayFab {

// The answer to a cloud function call. FunctionResult is none when the function returned
// nothing (or null) or failed; Error then says why, if it failed.
struct ExecuteCloudScriptResult {
    std::string FunctionName;
    int Revision = 0;
    std::optional<nlohmann::json> FunctionResult;
    std::optional<ScriptExecutionError> Error;
    double ExecutionTimeSeconds = 0;

    bool operator==(const ExecuteCloudScriptResult&) const = default;
};

}  // namespace Kestrune::PlayFab
