#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace Kestrune::Platform {

// What a non-fatal crash report carries.
struct NonFatalReport {
    std::string Type;  // e.g. "Kestrune.Exception"
    std::string Message;
    std::string StackTrace;
    std::string Source;
    std::string TargetSite;
    std::string InnerException;  // text form of the inner exception, empty when none
    std::map<std::string, std::string> Data;
};

// Crash reporting stand-in: each non-fatal report is one JSON line in crashes.jsonl of the
// data folder. Never throws towards the caller.
class CrashSink {
public:
    // False when the report could not be written (a data folder that cannot be written).
    static bool RecordNonFatal(const NonFatalReport& report);
    static std::filesystem::path FilePath();
};

}  // namespace Kestrune::Platform
