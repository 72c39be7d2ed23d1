#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Kestrune::Server {

// Error reports from games that may not hold the chat webhook's address (a page in a browser has
// no secret) arrive at POST /report/error and are forwarded to the webhook from here, one at a
// time on a thread of their own, so a slow webhook never holds a request. A report is a JSON
// object with a "text" string and a "blocks" array (the webhook's own message shape); it is
// checked and sent on as compact JSON. At most MaxPerMinute reports leave per minute and at most
// MaxQueued wait: a page in a loop of errors cannot flood the channel or the server.
class ErrorReportRelay {
public:
    static constexpr int MaxPerMinute = 30;
    static constexpr size_t MaxQueued = 64;

    struct Answer {
        int status;
        std::string message;
    };

    // An empty webhook: reports are checked and dropped (the answer says so).
    ErrorReportRelay(std::string webhookUrl, std::function<int64_t()> nowMs);
    ~ErrorReportRelay();
    ErrorReportRelay(const ErrorReportRelay&) = delete;
    ErrorReportRelay& operator=(const ErrorReportRelay&) = delete;

    // 202 when queued (or dropped for want of a webhook), 400 for a body that is no report, 429
    // when over the rate or the queue is full.
    Answer Accept(const std::string& body);
    // http(s)://HOST[:PORT][/PATH]
    static bool IsValidAddress(const std::string& url);

private:
    void Run();
    bool TakeSlot();
    void Forward(const std::string& report) const;

    std::string m_Webhook;
    std::function<int64_t()> m_NowMs;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<std::string> m_Queue;
    std::deque<int64_t> m_Sent;  // when the reports of the last minute were accepted
    bool m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace Kestrune::Server
