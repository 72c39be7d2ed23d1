#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Kestrune::Server {

// The server's error lines. Each line reaches the sink whole, in one write, however many request
// threads log at once. A line repeated within a window (the database down: every request fails
// alike) is written a few times, then counted; the count of those left out is written when the
// window is over. Lines that differ only in their numbers count as the same line.
class ErrorLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    static constexpr size_t LinesPerWindow = 5;
    static constexpr int64_t WindowMs = 10'000;

    ErrorLog(Sink sink, std::function<int64_t()> nowMs);
    ~ErrorLog();  // writes the counts still open

    // `message` without its line end; line breaks inside it become spaces.
    void Write(const std::string& message);
    // The server's log: standard error, on the steady clock.
    static ErrorLog& Server();

private:
    struct Repeat {
        int64_t WindowStartMs = 0;
        size_t Written = 0;
        size_t LeftOut = 0;
        std::string Example;
    };
    static std::string Shape(const std::string& text);
    // Writes the counts of the windows that are over (all of them with `all`).
    void CloseWindows(int64_t nowMs, bool all);

    Sink m_Sink;
    std::function<int64_t()> m_NowMs;
    std::mutex m_Mutex;
    std::map<std::string, Repeat> m_Repeats;
};

}  // namespace Kestrune::Server
