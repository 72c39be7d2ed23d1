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
// data folder. A report the disk has no room for (full, or not writable) waits in memory, in
// order, and is written before the next report once there is room. Never throws towards the caller.
class CrashSink {
public:
    // Reports kept in memory at most; past them, only how many more were lost is kept.
    static constexpr size_t MaxWaiting = 64;

    // False when the report could not be written now (it waits, see above).
    static bool RecordNonFatal(const NonFatalReport& report);
    // Writes what waits; true when nothing is left waiting.
    static bool WriteWaiting();
    static size_t Waiting();
    static std::filesystem::path FilePath();
};

}  // namespace Kestrune::Platform
