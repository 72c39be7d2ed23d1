// The server's error lines: a flood of the same failure is cut down to a few lines and a count,
// and lines written from many threads at once arrive whole.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/ErrorLog.h"

namespace Kestrune::Server::Tests {
namespace {

struct Captured {
    std::string Text;  // appended by the log's sink, which the log calls one line at a time
    int64_t NowMs = 0;
    std::unique_ptr<ErrorLog> Log;

    Captured() {
        Log = std::make_unique<ErrorLog>([this](std::string_view line) { Text.append(line); }, [this] { return NowMs; });
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (size_t start = 0; start < Text.size();) {
            const size_t end = Text.find('\n', start);
            lines.push_back(Text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

TEST(ServerErrorLog, AFloodOfOneFailureBecomesAFewLinesAndACount) {
    Captured log;
    for (int i = 0; i < 1000; ++i) {
        // The database is down: every request fails alike, with its own numbers.
        log.Log->Write("kestrune-server: GetUserInventory failed: connection to 127.0.0.1:" + std::to_string(5000 + i) +
                       " refused");
    }
    log.Log->Write("kestrune-server: something else failed");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), ErrorLog::LinesPerWindow + 1);
    EXPECT_EQ(lines.back(), "kestrune-server: something else failed");

    // The count comes when the window is over, with the next line.
    log.NowMs += ErrorLog::WindowMs;
    log.Log->Write("kestrune-server: GetUserInventory failed: connection to 127.0.0.1:7000 refused");
    lines = log.Lines();
    ASSERT_EQ(lines.size(), ErrorLog::LinesPerWindow + 3);
    EXPECT_EQ(lines[ErrorLog::LinesPerWindow + 1],
              "kestrune-server: GetUserInventory failed: connection to 127.0.0.1:5999 refused (and 995 more like it "
              "left out in 10 s)");
    EXPECT_EQ(lines.back(), "kestrune-server: GetUserInventory failed: connection to 127.0.0.1:7000 refused");

    // And the last count is not lost when the log closes.
    for (int i = 0; i < 10; ++i) log.Log->Write("kestrune-server: UpdateUserData failed: timeout");
    log.Log.reset();
    EXPECT_EQ(log.Lines().back(), "kestrune-server: UpdateUserData failed: timeout (and 5 more like it left out in 10 s)");
}

TEST(ServerErrorLog, LinesFromManyThreadsArriveWhole) {
    Captured log;
    constexpr int Threads = 8;
    constexpr int Each = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            // Distinct lines (letters, not numbers), long enough to be split by a careless writer.
            for (int i = 0; i < Each; ++i) {
                log.Log->Write(std::string(1, static_cast<char>('a' + t)) + std::string(2000, static_cast<char>('a' + i % 26)) +
                               std::string(1, static_cast<char>('a' + i / 26)));
            }
        });
    }
    // A message of several lines (as libpq writes them) is one line of the log.
    log.Log->Write("zz failed: connection refused\n\tIs the server running?");
    for (auto& w : writers) w.join();
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(Threads * Each) + 1);
    const auto folded = std::find(lines.begin(), lines.end(), "zz failed: connection refused Is the server running?");
    ASSERT_NE(folded, lines.end());
    lines.erase(folded);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 2002u);
        EXPECT_EQ(line.substr(1, 2000), std::string(2000, line[1])) << line.substr(0, 20);
    }
}

}  // namespace
}  // namespace Kestrune::Server::Tests
