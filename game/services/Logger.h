#pragma once
#include <string>

#include "game/services/Exception.h"

namespace Kestrune {

// The game's logging front. Information and warnings go nowhere (unless verbose);
// errors and exceptions become a crash report and a chat report, and go to stderr when the
// crash report cannot be written.
class Logger {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const Exception& exception);
    static void LogException(const std::exception& exception);

    static void SetVerbose(bool verbose);
};

}  // namespace Kestrune
