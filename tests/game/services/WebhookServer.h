#pragma once
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kestrune::TestSupport {

// A chat webhook of the test's own on a free loopback port; records every request it gets.
class WebhookServer {
public:
    struct Request {
        std::string Method, Path, ContentType, Body;
    };

    explicit WebhookServer(int status = 200) : m_Status(status) {
        m_Server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(m_Mutex);
                m_Requests.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
            }
            res.status = m_Status;
            res.set_content(m_Status == 200 ? "ok" : "invalid_payload", "text/plain");
        });
        // One request per connection, so stopping never waits out a kept-alive client.
        m_Server.set_keep_alive_max_count(1);
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebhookServer() {
        m_Server.stop();
        m_Thread.join();
    }
    WebhookServer(const WebhookServer&) = delete;
    WebhookServer& operator=(const WebhookServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/services/hook"; }
    std::vector<Request> Requests() const {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }

    // A loopback port with nothing listening on it: connections are refused.
    static std::string RefusingUrl() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        if (fd >= 0) ::close(fd);  // bound, never listened: the port is free again
        return "http://127.0.0.1:" + std::to_string(port) + "/services/hook";
    }

private:
    httplib::Server m_Server;
    int m_Status;
    int m_Port = 0;
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    std::vector<Request> m_Requests;
};

}  // namespace Kestrune::TestSupport
