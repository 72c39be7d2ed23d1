/*
 * Collects HTTP requests from many client sockets on one polling thread and hands each on to the
 * dispatch callback once its head and body have arrived whole. Other threads bring sockets in
 * through Adopt, KeepAlive and Close, which pass them to that thread by way of m_Incoming and a
 * wake-up pipe. The thread moves them into m_Connections, which it works on without a lock, while
 * m_Mutex guards the incoming list, the running flags and the per-address slot counts. Advance
 * takes a connection from idle through head and body to dispatch. A refused or finished connection
 * lingers for a moment before its socket is closed.
 */
#include "server/RequestGatherer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace Kestrune::Server {

namespace {

// How long a closed connection's remaining input is read and dropped before the socket goes.
constexpr auto LingerTime = std::chrono::seconds(2);
// With ReadsPerRound at 4, one connection gives up at most 64 KiB per round. What is left stays in
// the socket, and the next poll reports it again at once.
constexpr size_t ReadChunk = 16 * 1024;
// Reads per connection and round, so one fast sender cannot keep the others waiting.
constexpr int ReadsPerRound = 4;

// Length stays 0 when there is no Content-Length, so such a request counts as having no body. A
// non-empty Problem makes the other facts meaningless and becomes the text of the 400 reply.
struct HeadFacts {
    uint64_t Length = 0;
    bool HasTransferEncoding = false;
    size_t ExpectBegin = std::string::npos;  // the "Expect: 100-continue" line, with its CRLF
    size_t ExpectEnd = std::string::npos;
    std::string Problem;
};

// The result is a view into the caller's bytes. ReadHead depends on this, since std::from_chars
// does not skip leading blanks and would reject " 42".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for a negative char, which bytes above 127 can be.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Only what framing needs: the body's length, and whether the client waits for a 100 Continue.
HeadFacts ReadHead(std::string_view head) {
    HeadFacts facts;
    bool haveLength = false;
    // Callers pass the head up to and including its blank line, so a CRLF is there to be found.
    size_t pos = head.find("\r\n") + 2;  // past the request line
    while (pos < head.size()) {
        const size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos || end == pos) break;  // the blank line ending the head
        const std::string_view line = head.substr(pos, end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = Trim(line.substr(0, colon));
            const std::string_view value = Trim(line.substr(colon + 1));
            if (SameLetters(name, "Content-Length")) {
                uint64_t length = 0;
                auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), length);
                // The number must fill the whole value: "12a", "-1" and an empty value are
                // problems. A run of digits too long for 64 bits is still a number; from_chars
                // leaves length untouched then, so it is set to the maximum below and fails the
                // body size limit instead of passing as 0.
                if (value.empty() || rest != value.data() + value.size() ||
                    (error != std::errc() && error != std::errc::result_out_of_range)) {
                    facts.Problem = "Content-Length is not a number";
                } else if (error == std::errc::result_out_of_range) {
                    length = std::numeric_limits<uint64_t>::max();
                }
                // A repeated header with the same length is accepted (5 and 5), a differing one is
                // not (5 and 6), as the end of the body would be ambiguous.
                if (haveLength && length != facts.Length) facts.Problem = "The request has conflicting Content-Length headers";
                facts.Length = length;
                haveLength = true;
            } else if (SameLetters(name, "Transfer-Encoding")) {
                facts.HasTransferEncoding = true;
            } else if (SameLetters(name, "Expect") && SameLetters(value, "100-continue")) {
                facts.ExpectBegin = pos;
                facts.ExpectEnd = end + 2;
            }
        }
        pos = end + 2;
    }
    return facts;
}

// Covers the statuses Refuse is called with here; a new one without a case goes out as "Error".
const char* ReasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        default: return "Error";
    }
}

// One thread serves all the sockets, so a read that waited would stall every client; the read
// loops rely on EAGAIN to end. Nothing here clears the flag again, so the descriptor in a
// dispatched Request is non-blocking as well.
void SetNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// When the peer cannot be asked, for instance because it has already gone, the address stays "?"
// and the port 0; such connections then share one slot count.
void PeerOf(int fd, std::string& address, int& port) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    address = "?";
    port = 0;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&peer);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (peer.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    address = text;
}

// Best effort and never waiting: these replies are small enough for any socket buffer.
void SendNow(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns writing to a client that has gone into an error instead of a SIGPIPE,
        // which would end the process by default. A full socket buffer ends the loop and the rest
        // is dropped.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

}  // namespace

RequestGatherer::RequestGatherer(Limits limits, Dispatch dispatch)
    : m_Limits(limits), m_Forwarded(limits.TrustedProxies), m_Dispatch(std::move(dispatch)) {}

// The thread polls the pipe, so it has to be joined before the descriptors are closed.
RequestGatherer::~RequestGatherer() {
    Stop();
    if (m_WakeRead >= 0) ::close(m_WakeRead);
    if (m_WakeWrite >= 0) ::close(m_WakeWrite);
}

// Does nothing while already running. The pipe is created once and kept over a Stop, so a later
// Start uses it again.
void RequestGatherer::Start() {
    std::lock_guard lock(m_Mutex);
    if (m_Running) return;
    if (m_WakeRead < 0) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("cannot create the gatherer's wake-up pipe");
        for (int fd : fds) {
            SetNonBlocking(fd);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        m_WakeRead = fds[0];
        m_WakeWrite = fds[1];
    }
    m_Stopping = false;
    m_Running = true;
    m_Thread = std::thread([this] { Run(); });
}

// Joins without holding the mutex, because Run needs it to notice m_Stopping and to clean up.
// m_Running stays true until the thread has ended, so a Start in between does not launch a second
// one. Not to be called from the dispatch callback, which runs on the thread being joined.
void RequestGatherer::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Running) return;
        m_Stopping = true;
    }
    Wake();
    if (m_Thread.joinable()) m_Thread.join();
    std::lock_guard lock(m_Mutex);
    m_Running = false;
}

// The byte stays in the pipe until it is read, so a wake-up sent just before the thread enters
// poll is not lost.
void RequestGatherer::Wake() {
    const char byte = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] ssize_t ignored = ::write(m_WakeWrite, &byte, 1);
}

// Takes ownership of the descriptor, also when it closes it straight away because the gatherer is
// not running.
void RequestGatherer::Adopt(int fd) {
    SetNonBlocking(fd);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    Connection connection;
    connection.Fd = fd;
    PeerOf(fd, connection.Peer, connection.Port);
    connection.Address = connection.Peer;
    connection.Deadline = Clock::now() + std::chrono::seconds(m_Limits.IdleSeconds);
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping || !m_Running) {
            ::close(fd);
            return;
        }
    }
    // A trusted proxy's connection takes its client's slot once its request says who that is.
    const bool refused = !m_Forwarded.IsTrusted(connection.Peer) && !TakeSlot(connection);
    // The connection is not shared yet, so it can be refused on the calling thread. It is still
    // enqueued, now in its closing phase, so that the gatherer thread does the lingering.
    if (refused) {
        Refuse(connection, 429, ApiErrorCode::InvalidRequest,
               "Too many open connections from " + connection.Address + " (at most " +
                   std::to_string(m_Limits.MaxConnectionsPerAddress) + ")");
    }
    Enqueue(std::move(connection));
}

// Takes back a connection after its reply. The client's slot was kept all the while the request
// was out, hence HoldsSlot without a new TakeSlot. Rest may already hold the start of the next
// request.
void RequestGatherer::KeepAlive(Request request) {
    Connection connection;
    connection.Fd = request.Fd;
    connection.Peer = std::move(request.PeerAddress);
    connection.Address = std::move(request.ClientAddress);
    connection.Port = request.PeerPort;
    connection.Buffer = std::move(request.Rest);
    connection.Served = request.Served + 1;
    connection.HoldsSlot = true;
    connection.Deadline = Clock::now() + std::chrono::seconds(m_Limits.IdleSeconds);
    Enqueue(std::move(connection));
}

// Lets the holder of a request carry on with the next one from bytes already received, without a
// trip through the gatherer. False leaves the request unchanged; handed to KeepAlive, the same
// bytes go through Advance, which waits for more or sends the refusal.
bool RequestGatherer::TakeWhole(Request& request) const {
    const std::string& bytes = request.Rest;
    // Blank lines before a request are the gatherer's to drop.
    if (bytes.empty() || bytes.front() == '\r' || bytes.front() == '\n') return false;
    // A proxy's next request may be another client's: the gatherer counts it first.
    if (m_Forwarded.IsTrusted(request.PeerAddress)) return false;
    const size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 > m_Limits.MaxHeadBytes) return false;
    const size_t headEnd = end + 4;
    const HeadFacts facts = ReadHead(std::string_view(bytes).substr(0, headEnd));
    // The length is held against the limit before it is added to headEnd, because a Content-Length
    // set to the 64-bit maximum would wrap the sum around.
    if (!facts.Problem.empty() || facts.HasTransferEncoding || facts.ExpectBegin != std::string::npos ||
        facts.Length > m_Limits.MaxBodyBytes || bytes.size() < headEnd + facts.Length) {
        return false;
    }
    // With a 180-byte head, a Content-Length of 100 and 300 bytes in Rest, Bytes receives 280 and
    // Rest keeps the last 20.
    const size_t length = headEnd + static_cast<size_t>(facts.Length);
    request.Bytes.assign(bytes, 0, length);
    request.Rest.erase(0, length);
    ++request.Served;
    return true;
}

// Ends a connection after its last reply. Shutting down the sending side first shows the client
// the end of the reply while its remaining input is still being drained.
void RequestGatherer::Close(Request request) {
    Connection connection;
    connection.Fd = request.Fd;
    connection.Peer = std::move(request.PeerAddress);
    connection.Address = std::move(request.ClientAddress);
    connection.HoldsSlot = true;
    ::shutdown(connection.Fd, SHUT_WR);
    StartClosing(connection);
    Enqueue(std::move(connection));
}

void RequestGatherer::Enqueue(Connection connection) {
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Stopping && m_Running) {
            m_Incoming.push_back(std::move(connection));
            // Marks the descriptor as handed over. Moving an int leaves its value behind, so
            // without this the check below would close a socket the gatherer now owns.
            connection.Fd = -1;
        }
    }
    if (connection.Fd >= 0) {
        // Reached when the gatherer stopped while the connection was elsewhere. It runs after the
        // lock is released, since giving back the slot takes the mutex again.
        CloseNow(connection);
        return;
    }
    Wake();
}

void RequestGatherer::Run() {
    std::vector<pollfd> polled;
    std::vector<int> arrived;
    for (;;) {
        arrived.clear();
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stopping) break;
            // The lock covers just the move into the map. Advance follows outside it, because it
            // may dispatch and takes the mutex for the slots.
            for (Connection& connection : m_Incoming) {
                arrived.push_back(connection.Fd);
                m_Connections[connection.Fd] = std::move(connection);
            }
            m_Incoming.clear();
        }
        // A connection handed back may already hold its next request.
        for (int fd : arrived) Advance(fd);

        const auto now = Clock::now();
        auto next = now + std::chrono::seconds(1);
        polled.clear();
        polled.push_back({m_WakeRead, POLLIN, 0});
        for (const auto& [fd, connection] : m_Connections) {
            polled.push_back({fd, POLLIN, 0});
            next = std::min(next, connection.Deadline);
        }
        // Rounded up, so that a deadline 0.4 ms away waits 1 ms instead of spinning on waits of 0.
        // The wait is at most a second, or shorter when a deadline is nearer.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        const int ready = ::poll(polled.data(), polled.size(), static_cast<int>(std::clamp<long long>(wait, 0, 1000)));
        // Keeps a lasting poll error from turning the loop into a busy one.
        if (ready < 0 && errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ready > 0) {
            if (polled[0].revents != 0) {
                char drain[64];
                while (::read(m_WakeRead, drain, sizeof drain) > 0) {
                }
            }
            for (size_t i = 1; i < polled.size(); ++i) {
                // Any event counts, hang-ups and errors included: the recv in OnReadable then
                // finds out what happened.
                if (polled[i].revents != 0) OnReadable(polled[i].fd);
            }
        }
        // Comes after the reading, so bytes that arrived in this round are taken into account
        // before a deadline is enforced.
        ExpireDue(Clock::now());
    }

    std::vector<Connection> leftover;
    {
        std::lock_guard lock(m_Mutex);
        // Taken out under the lock and closed outside it, as CloseNow may lock again. With
        // m_Stopping set, Enqueue adds nothing more.
        leftover = std::move(m_Incoming);
        m_Incoming.clear();
    }
    for (Connection& connection : leftover) CloseNow(connection);
    for (auto& [fd, connection] : m_Connections) CloseNow(connection);
    m_Connections.clear();
}

void RequestGatherer::OnReadable(int fd) {
    auto it = m_Connections.find(fd);
    if (it == m_Connections.end()) return;
    Connection& connection = it->second;
    char chunk[ReadChunk];
    bool open = true;
    for (int round = 0; round < ReadsPerRound; ++round) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // Input of a closing connection is read and thrown away, so it cannot grow the buffer.
            if (connection.State != Phase::Closing) connection.Buffer.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        open = false;  // the client is gone, or has closed its side
        break;
    }
    // A client may send its request and close its side at once: answer what is whole first.
    Advance(fd);
    // If Advance dispatched the request, the descriptor is no longer in the map and this does
    // nothing, leaving the socket open for the reply. An incomplete request is closed here.
    if (!open) Drop(fd);
}

// The phases are tested one after the other, not as alternatives, so a request that arrived in one
// piece passes from Idle to dispatch in a single call. When bytes are missing it returns and is
// called again after the next read.
void RequestGatherer::Advance(int fd) {
    auto it = m_Connections.find(fd);
    if (it == m_Connections.end()) return;
    Connection& c = it->second;
    const auto now = Clock::now();
    if (c.State == Phase::Closing) return;
    if (c.State == Phase::Idle) {
        // Blank lines before a request are allowed and ignored.
        const size_t start = c.Buffer.find_first_not_of("\r\n");
        c.Buffer.erase(0, start == std::string::npos ? c.Buffer.size() : start);
        // Blank lines alone leave the connection idle with its old deadline, so they do not
        // prolong the keep-alive.
        if (c.Buffer.empty()) return;
        c.State = Phase::Head;
        // Set once, at the first byte of the request; later bytes do not extend it, so a head
        // trickling in slowly still runs out of time.
        c.Deadline = now + std::chrono::seconds(m_Limits.HeaderSeconds);
    }
    if (c.State == Phase::Head) {
        const size_t end = c.Buffer.find("\r\n\r\n");
        if (end == std::string::npos || end + 4 > m_Limits.MaxHeadBytes) {
            // Without a complete head, waiting goes on while the buffer is within the limit. A
            // complete head that is too long always ends up here, as the buffer is at least as
            // long as it.
            if (c.Buffer.size() > m_Limits.MaxHeadBytes) {
                Refuse(c, 431, ApiErrorCode::InvalidRequest,
                       "The request head is larger than " + std::to_string(m_Limits.MaxHeadBytes) + " bytes");
            }
            return;
        }
        c.HeadEnd = end + 4;
        const HeadFacts facts = ReadHead(std::string_view(c.Buffer).substr(0, c.HeadEnd));
        if (!facts.Problem.empty()) return Refuse(c, 400, ApiErrorCode::InvalidRequest, facts.Problem);
        if (facts.HasTransferEncoding) {
            return Refuse(c, 411, ApiErrorCode::InvalidRequest,
                          "Send the request body with a Content-Length; Transfer-Encoding is not taken");
        }
        if (facts.Length > m_Limits.MaxBodyBytes) {
            return Refuse(c, 413, ApiErrorCode::BodyTooLarge, "The request body is too large");
        }
        if (!CountAgainstClient(c)) {
            return Refuse(c, 429, ApiErrorCode::InvalidRequest,
                          "Too many open connections from " + c.Address + " (at most " +
                              std::to_string(m_Limits.MaxConnectionsPerAddress) + ")");
        }
        c.BodyLength = static_cast<size_t>(facts.Length);
        if (facts.ExpectBegin != std::string::npos) {
            // Answered here, so the HTTP layer, which sees the body already read, must not see it.
            c.Buffer.erase(facts.ExpectBegin, facts.ExpectEnd - facts.ExpectBegin);
            // The head shrinks with the removed line: "Expect: 100-continue" and its CRLF are 22
            // bytes, so a HeadEnd of 200 becomes 178. The invitation to send the body is skipped
            // when the body is already here.
            c.HeadEnd -= facts.ExpectEnd - facts.ExpectBegin;
            if (c.Buffer.size() < c.HeadEnd + c.BodyLength) SendNow(c.Fd, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        c.State = Phase::Body;
        c.Deadline = now + std::chrono::seconds(m_Limits.BodySeconds);
    }
    if (c.State == Phase::Body && c.Buffer.size() >= c.HeadEnd + c.BodyLength) {
        Request request;
        request.Fd = c.Fd;
        request.PeerAddress = std::move(c.Peer);
        request.ClientAddress = std::move(c.Address);
        request.PeerPort = c.Port;
        request.Bytes = c.Buffer.substr(0, c.HeadEnd + c.BodyLength);
        request.Rest = c.Buffer.substr(c.HeadEnd + c.BodyLength);
        request.Served = c.Served;
        // Erased before the dispatch: from here on the request owns the descriptor and its slot,
        // and this thread neither polls nor expires it until KeepAlive or Close brings it back.
        // The reference c is invalid after this line.
        m_Connections.erase(it);
        m_Dispatch(std::move(request));
    }
}

void RequestGatherer::ExpireDue(Clock::time_point now) {
    // Collected first, because Drop erases from the map being walked.
    std::vector<int> due;
    for (const auto& [fd, connection] : m_Connections) {
        if (connection.Deadline <= now) due.push_back(fd);
    }
    for (int fd : due) {
        Connection& c = m_Connections.at(fd);
        if (c.State == Phase::Head || c.State == Phase::Body) {
            // Refuse leaves the connection in the map with a fresh lingering deadline; when that
            // passes too, it comes back here and is dropped.
            Refuse(c, 408, ApiErrorCode::InvalidRequest,
                   std::string("The request ") + (c.State == Phase::Head ? "head" : "body") + " did not arrive within " +
                       std::to_string(c.State == Phase::Head ? m_Limits.HeaderSeconds : m_Limits.BodySeconds) +
                       " seconds");
        } else {
            Drop(fd);  // idle past its keep-alive, or done lingering
        }
    }
}

// Replies and begins closing, but does not erase the connection, so the caller's reference stays
// valid. The socket is not closed at once because closing with unread input can make TCP reset the
// connection, and the client might lose the reply.
void RequestGatherer::Refuse(Connection& connection, int status, ApiErrorCode code, const std::string& message) {
    const std::string body = ApiError(status, code, message).ToReplyJson();
    std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    SendNow(connection.Fd, reply);
    ::shutdown(connection.Fd, SHUT_WR);
    StartClosing(connection);
}

void RequestGatherer::StartClosing(Connection& connection) {
    // Given back now, not when the socket closes, so lingering connections do not count towards
    // the address's limit.
    ReleaseSlot(connection);
    connection.State = Phase::Closing;
    connection.Buffer.clear();
    connection.Buffer.shrink_to_fit();
    connection.Deadline = Clock::now() + LingerTime;
}

void RequestGatherer::Drop(int fd) {
    auto it = m_Connections.find(fd);
    if (it == m_Connections.end()) return;
    // Once closed, the number may be reused for a new client immediately. That one waits in
    // m_Incoming until this thread collects it, so it cannot meet the old map entry.
    CloseNow(it->second);
    m_Connections.erase(it);
}

void RequestGatherer::CloseNow(Connection& connection) {
    ReleaseSlot(connection);
    if (connection.Fd >= 0) ::close(connection.Fd);
    connection.Fd = -1;
}

// Counts the connection under its current Address. With a limit of 2, a third connection finds 2
// open and is refused; a limit of 0 means none, though counting goes on so that ReleaseSlot has
// its match.
bool RequestGatherer::TakeSlot(Connection& connection) {
    std::lock_guard lock(m_Mutex);
    size_t& open = m_PerAddress[connection.Address];
    if (m_Limits.MaxConnectionsPerAddress > 0 && open >= m_Limits.MaxConnectionsPerAddress) {
        if (open == 0) m_PerAddress.erase(connection.Address);
        return false;
    }
    ++open;
    connection.HoldsSlot = true;
    return true;
}

// Direct clients were counted in Adopt. Behind a trusted proxy the head names the client, which
// can change between requests on one connection. Needs HeadEnd to be set.
bool RequestGatherer::CountAgainstClient(Connection& c) {
    if (!m_Forwarded.IsTrusted(c.Peer)) return true;
    const std::string client = m_Forwarded.ClientOf(std::string_view(c.Buffer).substr(0, c.HeadEnd), c.Peer);
    if (c.HoldsSlot && client == c.Address) return true;
    // The old slot goes back before Address changes, since ReleaseSlot looks it up by Address.
    // When the client changes from A to B, A's count drops by one and B's rises by one. On failure
    // Address already names B, which the refusal message uses.
    ReleaseSlot(c);
    c.Address = client;
    return TakeSlot(c);
}

// The flag makes a second call harmless, as when StartClosing is followed by CloseNow. Counts that
// reach 0 are erased, so the map does not grow with every address seen.
void RequestGatherer::ReleaseSlot(Connection& connection) {
    if (!connection.HoldsSlot) return;
    connection.HoldsSlot = false;
    std::lock_guard lock(m_Mutex);
    auto it = m_PerAddress.find(connection.Address);
    if (it != m_PerAddress.end() && --it->second == 0) m_PerAddress.erase(it);
}

}  // namespace Kestrune::Server
