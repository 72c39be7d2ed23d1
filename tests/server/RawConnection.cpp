/*
 * Speaks HTTP/1.1 over a bare socket so tests control the exact bytes and their timing. Send
 * writes what it is given; ReadContinue and ReadReply take messages from the front of m_Received,
 * calling Fill for more bytes until a deadline. Bytes beyond one message stay buffered, so replies
 * to several requests sent together are read by calling ReadReply once per request. A descriptor
 * of -1 marks a closed or failed connection, on which sending and filling return false.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace Kestrune::Server::Tests {

namespace {

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::string RawReply::Header(const std::string& name) const {
    // The colon keeps a name from matching a longer one, such as Content against Content-Length.
    const std::string wanted = Lower(name) + ":";
    size_t pos = 0;
    // Starting at the first line break skips the status line.
    while ((pos = Head.find("\r\n", pos)) != std::string::npos) {
        pos += 2;
        const size_t end = Head.find("\r\n", pos);
        const std::string line = Head.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (Lower(line).rfind(wanted, 0) == 0) {
            std::string value = line.substr(wanted.size());
            value.erase(0, value.find_first_not_of(' '));
            return value;
        }
    }
    return {};
}

// Never throws: any failure leaves the descriptor at -1, which IsConnected reports. The local port
// stays 0, so the system picks a free one for the chosen address.
RawConnection::RawConnection(int port, const std::string& fromAddress) {
    m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Fd < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_Fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(m_Fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        Close();
    }
}

RawConnection::~RawConnection() { Close(); }

void RawConnection::CloseSending() {
    if (m_Fd >= 0) ::shutdown(m_Fd, SHUT_WR);
}

void RawConnection::Close() {
    if (m_Fd >= 0) ::close(m_Fd);
    // Resetting the descriptor lets the destructor run after an explicit Close without closing a
    // number that may since belong to something else.
    m_Fd = -1;
}

bool RawConnection::Send(const std::string& bytes) {
    size_t done = 0;
    while (m_Fd >= 0 && done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(m_Fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return m_Fd >= 0;
}

bool RawConnection::Fill(std::chrono::steady_clock::time_point deadline) {
    // The deadline is a fixed point in time, so a server that trickles bytes cannot stretch the
    // caller's timeout.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (m_Fd < 0 || left.count() <= 0) return false;
    pollfd waiting{m_Fd, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::recv(m_Fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    m_Received.append(buffer, static_cast<size_t>(n));
    return true;
}

bool RawConnection::ReadContinue(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string expected = "HTTP/1.1 100 Continue\r\n\r\n";
    while (m_Received.size() < expected.size() && Fill(deadline)) {
    }
    // A different message stays in the buffer, so ReadReply can still return it.
    if (m_Received.rfind(expected, 0) != 0) return false;
    m_Received.erase(0, expected.size());
    return true;
}

RawReply RawConnection::ReadReply(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    RawReply reply;
    for (;;) {
        const size_t headEnd = m_Received.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            if (!Fill(deadline)) return reply;
            continue;
        }
        // The last header keeps its line break, but the blank line is left out.
        std::string head = m_Received.substr(0, headEnd + 2);
        if (head.rfind("HTTP/1.1 100 ", 0) == 0) {
            m_Received.erase(0, headEnd + 4);
            continue;
        }
        reply.Head = head;
        // A missing Content-Length reads as 0, so the body is empty and Body becomes a discarded
        // JSON value.
        const size_t length = static_cast<size_t>(std::atoll(reply.Header("Content-Length").c_str()));
        while (m_Received.size() < headEnd + 4 + length) {
            // A body cut short gives a blank reply with Status 0, even though its head arrived.
            if (!Fill(deadline)) return {};
        }
        reply.Status = std::atoi(head.c_str() + head.find(' ') + 1);
        reply.Body = nlohmann::json::parse(m_Received.substr(headEnd + 4, length), nullptr, false);
        // Exactly one reply is removed; the start of the next may already follow it.
        m_Received.erase(0, headEnd + 4 + length);
        return reply;
    }
}

// Looks at the socket alone, not at bytes already in m_Received. POLLRDHUP makes a peer that has
// ended its sending side count as no longer open.
bool RawConnection::IsOpenAndSilent() const {
    if (m_Fd < 0) return false;
    pollfd waiting{m_Fd, POLLIN | POLLRDHUP, 0};
    return ::poll(&waiting, 1, 0) == 0;
}

// extraHeaders goes in unchanged, so each header in it has to end with its own line break. The
// body comes last, which lets tests cut a request into head and body by length.
std::string RawPost(const std::string& operation, const std::string& body, const std::string& extraHeaders) {
    return "POST /Client/" + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace Kestrune::Server::Tests
