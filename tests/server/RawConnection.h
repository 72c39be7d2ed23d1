#pragma once
#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace Kestrune::Server::Tests {

// One reply as read off a raw connection.
struct RawReply {
    int Status = 0;  // 0: none came (closed or timed out)
    std::string Head;
    nlohmann::json Body;

    std::string Error() const { return Body.is_object() ? Body.value("error", std::string()) : std::string(); }
    std::string Message() const { return Body.is_object() ? Body.value("errorMessage", std::string()) : std::string(); }
    // The value of a reply header, empty when absent (names compared without case).
    std::string Header(const std::string& name) const;
};

// A TCP connection driven byte by byte, for what an HTTP library would never send (control
// bytes, a request trickled in) and from any loopback address (127.0.0.2 ...), so a test can
// stand for many clients.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& fromAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsConnected() const { return m_Fd >= 0; }
    bool Send(const std::string& bytes);
    // Reads one reply (status line, headers and a Content-Length body); skips 100 Continue.
    RawReply ReadReply(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits for a "100 Continue" and nothing else.
    bool ReadContinue(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True when the server has neither answered nor closed: there is nothing to read.
    bool IsOpenAndSilent() const;
    // Ends the sending side only, as a client that has said all it will.
    void CloseSending();
    void Close();

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int m_Fd = -1;
    std::string m_Received;
};

// A whole request in the form the Client API takes.
std::string RawPost(const std::string& operation, const std::string& body, const std::string& extraHeaders = "");

}  // namespace Kestrune::Server::Tests
