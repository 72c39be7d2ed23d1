/*
 * Writes each non-fatal report as one JSON object, with fields in the order they are assigned, and
 * returns the result of the append. An exception while building or writing the line becomes false.
 */
#include "platform/CrashSink.h"

#include "platform/JsonLinesFile.h"

namespace Kestrune::Platform {
namespace {
JsonLinesFile& File() {
    static JsonLinesFile file("crashes.jsonl");
    return file;
}
}  // namespace

bool CrashSink::RecordNonFatal(const NonFatalReport& report) {
    try {
        nlohmann::ordered_json line;
        line["time"] = JsonLinesFile::UtcNow();
        line["fatal"] = false;
        line["type"] = report.Type;
        line["message"] = report.Message;
        line["stack_trace"] = report.StackTrace;
        line["source"] = report.Source;
        line["target_site"] = report.TargetSite;
        line["inner_exception"] = report.InnerException;
        // Created as an object first, so a report without data is written with {} and not null.
        line["data"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : report.Data) line["data"][key] = value;
        return File().Append(line);
    } catch (...) {
        // A crash report that cannot be written is lost; it must never throw into the caller.
        return false;
    }
}

std::filesystem::path CrashSink::FilePath() { return File().Path(); }

}  // namespace Kestrune::Platform
