/*
 * Lets httplib parse a request out of memory and gathers its reply for sending in large pieces.
 * read walks through the request text, write appends to the reply, and Flush sends what has
 * gathered, waiting when the socket is full. The owner must call Flush once the reply is complete,
 * because a small reply is otherwise never sent. After the first failure m_Failed stays set and
 * further writes are refused.
 */
#include "server/BufferedStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Kestrune::Server {

namespace {

// Kept replies beyond this are sent on without waiting for the rest.
constexpr size_t FlushBytes = 64 * 1024;

}  // namespace

// The request is held by reference and must outlive the stream. The deadline starts here, so time
// spent working out the reply counts against it.
BufferedStream::BufferedStream(int fd, const std::string& request, std::string peerAddress, int peerPort,
                               std::chrono::steady_clock::duration writeTimeout)
    : m_Fd(fd),
      m_Request(request),
      m_PeerAddress(std::move(peerAddress)),
      m_PeerPort(peerPort),
      m_WriteDeadline(std::chrono::steady_clock::now() + writeTimeout) {}

bool BufferedStream::is_writable() const { return std::chrono::steady_clock::now() < m_WriteDeadline; }

ssize_t BufferedStream::read(char* ptr, size_t size) {
    // Past the end is the end: the request's own bytes are all there is to read.
    const size_t n = std::min(size, m_Request.size() - m_Read);
    std::memcpy(ptr, m_Request.data() + m_Read, n);
    m_Read += n;
    return static_cast<ssize_t>(n);
}

ssize_t BufferedStream::write(const char* ptr, size_t size) {
    if (m_Failed) return -1;
    m_Reply.append(ptr, size);
    if (m_Reply.size() >= FlushBytes && !Flush()) return -1;
    return static_cast<ssize_t>(size);
}

bool BufferedStream::Flush() {
    size_t done = 0;
    while (!m_Failed && done < m_Reply.size()) {
        // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that could end
        // the process. A send may take just part of the data; done marks where the next one
        // starts.
        const ssize_t sent = ::send(m_Fd, m_Reply.data() + done, m_Reply.size() - done, MSG_NOSIGNAL);
        if (sent > 0) {
            done += static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_Failed = true;
            break;
        }
        // A client that does not take its reply holds the worker until the deadline, not longer.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_WriteDeadline - std::chrono::steady_clock::now());
        // Waits at most a second at a time, then tries again: with 2500 ms left that is up to
        // 1000, 1000 and 500.
        pollfd waiting{m_Fd, POLLOUT, 0};
        if (left.count() <= 0 ||
            (::poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 && errno != EINTR)) {
            m_Failed = true;
        }
    }
    // Cleared on failure too; the unsent rest is given up.
    m_Reply.clear();
    return !m_Failed;
}

void BufferedStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = m_PeerAddress;
    port = m_PeerPort;
}

void BufferedStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    ip.clear();
    port = 0;
    if (::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&local);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (local.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&local);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

}  // namespace Kestrune::Server
