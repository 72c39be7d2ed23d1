#pragma once
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kestrune::PlayFab::Testing {

// A loopback tap in front of the real backend: it passes every Client API request on unchanged
// and notes what the game sent, so a test can tell which requests went out (and which did not).
// One operation can be made to answer with a reply of the test's choosing instead.
class RecordingProxy {
public:
    struct Sent {
        std::string Operation;
        nlohmann::json Body;
        bool HasTicket = false;
        std::string RequestId;  // X-Request-Id, empty when none came
    };
    struct Reply {
        int Status = 200;
        std::string Body;
        // Pass the request on first and drop the backend's answer: a reply lost on the way back.
        bool Forward = false;
        // Cut the connection after the head instead of answering: the game gets no reply at all.
        bool Sever = false;
        // How many of the operation's next requests get this reply; 0: all of them.
        int Times = 0;
    };

    explicit RecordingProxy(int backendPort) : m_Backend("127.0.0.1", backendPort) {
        m_Backend.set_keep_alive(true);
        m_Http.Post(R"(/Client/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string operation = req.matches[1];
            std::optional<Reply> injected;
            {
                std::lock_guard lock(m_Mutex);
                m_Sent.push_back({operation, nlohmann::json::parse(req.body, nullptr, false),
                                  req.has_header("X-Authorization"), req.get_header_value("X-Request-Id")});
                if (auto it = m_Inject.find(operation); it != m_Inject.end()) {
                    injected = it->second;
                    if (it->second.Times > 0 && --it->second.Times == 0) m_Inject.erase(it);
                }
            }
            const httplib::Headers headers = PassedOn(req);
            if (injected && injected->Forward) {
                std::lock_guard forward(m_ForwardMutex);
                m_Backend.Post(req.path, headers, req.body, "application/json");
            }
            if (injected && injected->Sever) {
                // The head goes out, then the body never does: the connection is closed mid-reply.
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            }
            if (injected) {
                res.status = injected->Status;
                res.set_content(injected->Body, "application/json");
                return;
            }
            std::lock_guard forward(m_ForwardMutex);
            auto answer = m_Backend.Post(req.path, headers, req.body, "application/json");
            if (!answer) {
                res.status = 502;
                return;
            }
            res.status = answer->status;
            res.set_content(answer->body, "application/json");
        });
        // One request per connection, so stopping never waits for an idle keep-alive to time out.
        m_Http.set_keep_alive_max_count(1);
        m_Port = m_Http.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Http.listen_after_bind(); });
        // A stop before the listening has begun is lost, and the join would then wait for ever.
        while (!m_Http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingProxy() {
        m_Http.stop();
        m_Thread.join();
    }
    RecordingProxy(const RecordingProxy&) = delete;
    RecordingProxy& operator=(const RecordingProxy&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port); }

    std::vector<Sent> Requests() const {
        std::lock_guard lock(m_Mutex);
        return m_Sent;
    }
    std::vector<std::string> Operations() const {
        std::vector<std::string> names;
        for (const auto& s : Requests()) names.push_back(s.Operation);
        return names;
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Sent.clear();
    }
    void Inject(const std::string& operation, Reply reply) {
        std::lock_guard lock(m_Mutex);
        m_Inject[operation] = std::move(reply);
    }
    void StopInjecting() {
        std::lock_guard lock(m_Mutex);
        m_Inject.clear();
    }

private:
    static httplib::Headers PassedOn(const httplib::Request& req) {
        httplib::Headers headers;
        for (const char* name : {"X-Authorization", "X-Request-Id"}) {
            if (req.has_header(name)) headers.emplace(name, req.get_header_value(name));
        }
        return headers;
    }

    httplib::Server m_Http;
    httplib::Client m_Backend;
    std::thread m_Thread;
    int m_Port = 0;
    mutable std::mutex m_Mutex;
    std::mutex m_ForwardMutex;  // one client, one request at a time
    std::vector<Sent> m_Sent;
    std::map<std::string, Reply> m_Inject;
};

}  // namespace Kestrune::PlayFab::Testing
