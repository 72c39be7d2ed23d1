/*
 * Checks a posted report, queues it and lets a single thread post it to the webhook. Accept runs
 * on the caller's thread and only parses, takes a slot and queues; Run sleeps until a report is
 * there, takes it and calls Forward. The queue, the accept times and the stop flag share one
 * mutex, which is released before the HTTP call so that Accept does not wait for the webhook. A
 * report whose forwarding fails is logged and not tried again.
 */
#include "server/ErrorReportRelay.h"

#include <httplib.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>

namespace Kestrune::Server {

namespace {

// "https://hooks.example:8443/services/x" -> ("https://hooks.example:8443", "/services/x").
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    static const std::regex shape(R"(^(https?://[^/?#]+)(/[^#]*)?$)");
    std::smatch match;
    if (!std::regex_match(url, match, shape)) return false;
    origin = match[1];
    path = match[2].matched ? std::string(match[2]) : "/";
    return true;
}

// The report again as compact JSON, or empty when the body is not one.
std::string Checked(const std::string& body) {
    // With exceptions turned off, malformed JSON gives a discarded value, which the is_object test
    // below rejects.
    nlohmann::json report = nlohmann::json::parse(body, nullptr, false);
    if (!report.is_object() || !report.contains("text") || !report["text"].is_string() || !report.contains("blocks") ||
        !report["blocks"].is_array())
        return {};
    return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool ErrorReportRelay::IsValidAddress(const std::string& url) {
    std::string origin, path;
    return SplitUrl(url, origin, path);
}

ErrorReportRelay::ErrorReportRelay(std::string webhookUrl, std::function<int64_t()> nowMs)
    : m_Webhook(std::move(webhookUrl)), m_NowMs(std::move(nowMs)) {
    // Started in the body, when every member Run uses is already built. Without a webhook there is
    // no thread, hence the joinable check in the destructor.
    if (!m_Webhook.empty()) m_Thread = std::thread([this] { Run(); });
}

ErrorReportRelay::~ErrorReportRelay() {
    {
        std::lock_guard lock(m_Mutex);
        // Set under the mutex, or Run could test its condition, miss the notification and sleep on
        // while join waits for it.
        m_Stopping = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

// The caller holds m_Mutex. The times form a sliding window with the oldest in front: a report
// accepted at 1000 ms frees its slot at 61000 ms. A refusal records nothing, so repeated refusals
// do not lengthen the wait.
bool ErrorReportRelay::TakeSlot() {
    const int64_t now = m_NowMs();
    while (!m_Sent.empty() && now - m_Sent.front() >= 60'000) m_Sent.pop_front();
    if (m_Sent.size() >= static_cast<size_t>(MaxPerMinute) || m_Queue.size() >= MaxQueued) return false;
    m_Sent.push_back(now);
    return true;
}

ErrorReportRelay::Answer ErrorReportRelay::Accept(const std::string& body) {
    std::string report = Checked(body);
    if (report.empty()) return {400, "An error report is a JSON object with a \"text\" string and a \"blocks\" array"};
    if (m_Webhook.empty()) return {202, "No webhook is configured: the report was dropped"};
    {
        std::lock_guard lock(m_Mutex);
        if (!TakeSlot()) return {429, "Too many error reports: try again in a minute"};
        m_Queue.push_back(std::move(report));
    }
    m_Wake.notify_one();
    return {202, "The report is on its way"};
}

void ErrorReportRelay::Run() {
    for (;;) {
        std::string report;
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
            // Tested before the queue is read, so reports still waiting at shutdown are dropped.
            if (m_Stopping) return;
            report = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        Forward(report);
    }
}

void ErrorReportRelay::Forward(const std::string& report) const {
    std::string origin, path;
    if (!SplitUrl(m_Webhook, origin, path)) {
        std::cerr << "kestrune-server: the error webhook address is not http(s)://HOST[:PORT]/PATH" << std::endl;
        return;
    }
    // An exception leaving the thread's function would end the whole process.
    try {
        httplib::Client client(origin);
        client.set_connection_timeout(5);
        client.set_read_timeout(10);
        client.set_write_timeout(10);
        auto reply = client.Post(path, report, "application/json");
        // The address is a secret: say that it failed, never where it points.
        if (!reply) std::cerr << "kestrune-server: the error webhook could not be reached" << std::endl;
        else if (reply->status / 100 != 2)
            std::cerr << "kestrune-server: the error webhook answered " << reply->status << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "kestrune-server: forwarding an error report failed: " << e.what() << std::endl;
    }
}

}  // namespace Kestrune::Server
