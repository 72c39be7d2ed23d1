#include "game/services/Logger.h"

#include <atomic>
#include <iostream>
#include <mutex>

#include "game/services/SlackReport.h"
#include "platform/CrashSink.h"

namespace Kestrune {
namespace {
std::atomic<bool> s_Verbose{false};
// Set while this thread is reporting, so nothing a report calls can start another one.
thread_local bool t_Reporting = false;

void Print(const char* level, const std::string& message) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cerr << "[" << level << "] " << message << '\n';
}

void PrintVerbose(const char* level, const std::string& message) {
    if (s_Verbose.load(std::memory_order_relaxed)) Print(level, message);
}

// An error the crash log could not take (a data folder that cannot be written) would reach no
// one; the terminal is the last place left to tell.
void PrintUnrecorded(bool recorded, const char* level, const std::string& message) {
    if (!recorded && !s_Verbose.load(std::memory_order_relaxed)) Print(level, message);
}

Platform::NonFatalReport ToCrashReport(const Exception& e) {
    Platform::NonFatalReport report;
    report.Type = "Kestrune.Exception";
    report.Message = e.Message();
    report.StackTrace = e.StackTrace;
    report.Source = e.Source;
    report.TargetSite = e.TargetSite;
    report.InnerException = e.InnerException ? e.InnerException->ToString() : std::string();
    report.Data = e.Data;
    return report;
}

template <typename Report>
void Guarded(Report&& report) {
    if (t_Reporting) return;
    t_Reporting = true;
    try {
        report();
    } catch (...) {
        // Reporting an error must never raise another one.
    }
    t_Reporting = false;
}
}  // namespace

void Logger::Log(const std::string& message) { PrintVerbose("info", message); }

void Logger::LogWarning(const std::string& message) { PrintVerbose("warning", message); }

void Logger::LogError(const std::string& message) {
    Guarded([&] {
        PrintVerbose("error", message);
        PrintUnrecorded(Platform::CrashSink::RecordNonFatal(ToCrashReport(Exception(message))), "error", message);
        SlackReport::Post(Exception(message));
    });
}

void Logger::LogException(const Exception& exception) {
    Guarded([&] {
        PrintVerbose("exception", exception.ToString());
        PrintUnrecorded(Platform::CrashSink::RecordNonFatal(ToCrashReport(exception)), "exception",
                        exception.ToString());
        SlackReport::Post(exception);
    });
}

void Logger::LogException(const std::exception& exception) {
    // Keeps what a Kestrune::Exception passed as std::exception carries.
    LogException(Exception::From(exception));
}

void Logger::SetVerbose(bool verbose) { s_Verbose.store(verbose, std::memory_order_relaxed); }

}  // namespace Kestrune
