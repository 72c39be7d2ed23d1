#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace Kestrune::Engine::Testing {

// A real HTTP server on a free 127.0.0.1 port, run in its own thread for the test's life.
//   /echo          any method: the body back; method and X-Test-* headers (JSON) in X-Echo-* headers
//   /status/<n>    replies with status n
//   /sleep?ms=<n>  replies after n ms (or at shutdown)
//   /gate          replies once Open() is called (or at shutdown)
class LoopbackServer {
public:
    LoopbackServer() {
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json headers = nlohmann::json::object();
            for (const auto& [name, value] : req.headers)
                if (name.rfind("X-Test-", 0) == 0) headers[name] = value;
            res.set_header("X-Echo-Method", req.method);
            res.set_header("X-Echo-Headers", headers.dump());
            res.set_header("X-Multi", "a");
            res.set_header("X-Multi", "b");
            res.set_content(req.body, "application/octet-stream");
        };
        m_Server.Get("/echo", echo);
        m_Server.Post("/echo", echo);
        m_Server.Put("/echo", echo);
        m_Server.Patch("/echo", echo);
        m_Server.Delete("/echo", echo);
        m_Server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status " + std::string(req.matches[1]), "text/plain");
        });
        m_Server.Get("/sleep", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_Sleeping;
            std::unique_lock lock(m_Mutex);
            m_Wake.wait_for(lock, std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))),
                            [this] { return m_Stopping; });
            --m_Sleeping;
            res.set_content("slept", "text/plain");
        });
        m_Server.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_Mutex);
            ++m_GateArrivals;
            m_Wake.notify_all();
            m_Wake.wait(lock, [this] { return m_GateOpen || m_Stopping; });
            res.set_content("through", "text/plain");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        if (m_Port <= 0) throw std::runtime_error("cannot bind a loopback port");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the join would hang.
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        m_Server.stop();
        m_Thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    int Sleeping() const { return m_Sleeping; }

    bool WaitForGateArrival(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_Mutex);
        return m_Wake.wait_for(lock, limit, [this] { return m_GateArrivals > 0; });
    }
    void OpenGate() {
        {
            std::lock_guard lock(m_Mutex);
            m_GateOpen = true;
        }
        m_Wake.notify_all();
    }

private:
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    bool m_GateOpen = false;
    int m_GateArrivals = 0;
    std::atomic<int> m_Sleeping{0};
};

}  // namespace Kestrune::Engine::Testing
