#pragma once
#include <httplib.h>

#include <chrono>
#include <string>

namespace Kestrune::Server {

// One gathered request as cpp-httplib reads it: the request comes from memory, read in full
// beforehand, and the reply goes to the connection, all of it within the reply's deadline.
// cpp-httplib writes a reply's head and body separately; they are kept until Flush (or until
// they grow large) and sent together, so the client wakes once for its reply.
class BufferedStream : public httplib::Stream {
public:
    BufferedStream(int fd, const std::string& request, std::string peerAddress, int peerPort,
                   std::chrono::steady_clock::duration writeTimeout);

    bool is_readable() const override { return m_Read < m_Request.size(); }
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_Fd; }

    // Sends what is kept; false when the connection failed or the deadline passed.
    bool Flush();

private:
    int m_Fd;
    const std::string& m_Request;
    size_t m_Read = 0;
    std::string m_PeerAddress;
    int m_PeerPort;
    std::chrono::steady_clock::time_point m_WriteDeadline;
    std::string m_Reply;
    bool m_Failed = false;
};

}  // namespace Kestrune::Server
