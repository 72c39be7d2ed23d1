/*
 * Folds each message into one line, reduces it to a shape without its numbers and looks that shape
 * up in a map of open windows, which decides whether the line is written or counted. Windows have
 * no timer: a later Write of any message closes those that are over, or the destructor closes them
 * all, so a count can appear well after its window ended. One mutex covers the map and the sink
 * calls, so a sink must not log to the same object.
 */
#include "server/ErrorLog.h"

#include <unistd.h>

#include <cctype>
#include <chrono>

namespace Kestrune::Server {

ErrorLog::ErrorLog(Sink sink, std::function<int64_t()> nowMs) : m_Sink(std::move(sink)), m_NowMs(std::move(nowMs)) {}

ErrorLog::~ErrorLog() {
    std::lock_guard lock(m_Mutex);
    CloseWindows(0, true);
}

ErrorLog& ErrorLog::Server() {
    static ErrorLog log(
        [](std::string_view line) {
            // One write per line: lines of concurrent requests never interleave.
            while (!line.empty()) {
                // The system may take only part of the line, so the loop goes on with the rest.
                const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
                if (n <= 0) return;
                line.remove_prefix(static_cast<size_t>(n));
            }
        },
        [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        });
    return log;
}

// Each run of digits becomes one '#': "took 1500 ms, try 2" and "took 90 ms, try 13" share the
// shape "took # ms, try #".
std::string ErrorLog::Shape(const std::string& text) {
    std::string shape;
    shape.reserve(text.size());
    for (char c : text) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digit) shape += c;
        else if (shape.empty() || shape.back() != '#') shape += '#';
    }
    return shape;
}

void ErrorLog::Write(const std::string& message) {
    // One message, one line: a driver's message of several lines (libpq's) is folded into one.
    std::string text;
    for (char c : message) {
        const bool space = c == '\n' || c == '\r' || c == '\t';
        if (!space) text += c;
        else if (!text.empty() && text.back() != ' ') text += ' ';
    }
    std::lock_guard lock(m_Mutex);
    const int64_t now = m_NowMs();
    // Must come before the lookup: an expired window of the same shape is erased first, so this
    // message opens a new one.
    CloseWindows(now, false);
    Repeat& repeat = m_Repeats[Shape(text)];
    if (repeat.Written == 0 && repeat.LeftOut == 0) repeat.WindowStartMs = now;
    if (repeat.Written < LinesPerWindow) {
        ++repeat.Written;
        m_Sink(text + "\n");
    } else {
        // Of 12 like messages in one window, five are written and seven counted; the last one's
        // text becomes the example.
        ++repeat.LeftOut;
        repeat.Example = text;
    }
}

void ErrorLog::CloseWindows(int64_t nowMs, bool all) {
    for (auto it = m_Repeats.begin(); it != m_Repeats.end();) {
        if (!all && nowMs - it->second.WindowStartMs < WindowMs) {
            ++it;
            continue;
        }
        if (it->second.LeftOut > 0) {
            m_Sink(it->second.Example + " (and " + std::to_string(it->second.LeftOut) +
                   " more like it left out in " + std::to_string(WindowMs / 1000) + " s)\n");
        }
        it = m_Repeats.erase(it);
    }
}

}  // namespace Kestrune::Server
