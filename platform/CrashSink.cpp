#include "platform/CrashSink.h"

#include <deque>
#include <mutex>

#include "platform/JsonLinesFile.h"

namespace Kestrune::Platform {
namespace {
JsonLinesFile& File() {
    static JsonLinesFile file("crashes.jsonl");
    return file;
}

// The reports that found no room on the disk, oldest first; the process's, like the file's.
struct WaitingReports {
    std::mutex Mutex;
    std::deque<nlohmann::ordered_json> Lines;
    size_t Lost = 0;
    std::filesystem::path For;  // the data folder's file they wait for
};

WaitingReports& Queue() {
    static WaitingReports waiting;
    return waiting;
}

nlohmann::ordered_json LostLine(size_t lost) {
    nlohmann::ordered_json line;
    line["time"] = JsonLinesFile::UtcNow();
    line["fatal"] = false;
    line["type"] = "Kestrune.LostReports";
    line["message"] = std::to_string(lost) + " crash reports were lost: the disk had no room and memory held " +
                      std::to_string(CrashSink::MaxWaiting);
    return line;
}

// With the queue's lock held.
bool WriteWaitingLocked(WaitingReports& waiting) {
    // Reports of another data folder (tests switch folders) are not this one's to write.
    if (waiting.For != File().Path()) {
        waiting.Lines.clear();
        waiting.Lost = 0;
        waiting.For = File().Path();
    }
    while (!waiting.Lines.empty()) {
        if (!File().Append(waiting.Lines.front())) return false;
        waiting.Lines.pop_front();
    }
    if (waiting.Lost > 0) {
        if (!File().Append(LostLine(waiting.Lost))) return false;
        waiting.Lost = 0;
    }
    return true;
}
}  // namespace

bool CrashSink::WriteWaiting() {
    WaitingReports& waiting = Queue();
    std::lock_guard lock(waiting.Mutex);
    return WriteWaitingLocked(waiting);
}

size_t CrashSink::Waiting() {
    auto& waiting = Queue();
    std::lock_guard lock(waiting.Mutex);
    return waiting.Lines.size();
}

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
        line["data"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : report.Data) line["data"][key] = value;
        auto& waiting = Queue();
        std::lock_guard lock(waiting.Mutex);
        // The ones before it first, so the file keeps the order they happened in.
        if (WriteWaitingLocked(waiting) && File().Append(line)) return true;
        if (waiting.Lines.size() < MaxWaiting) {
            waiting.Lines.push_back(std::move(line));
        } else {
            ++waiting.Lost;
        }
        return false;
    } catch (...) {
        // A crash report that cannot be written is lost; it must never throw into the caller.
        return false;
    }
}

std::filesystem::path CrashSink::FilePath() { return File().Path(); }

}  // namespace Kestrune::Platform
