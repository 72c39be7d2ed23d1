#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace Kestrune::Server::Tests {

// The kestrune-server binary as a child process on a free loopback port; killed when this goes
// out of scope.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::string& database, const std::string& synchronous = "full",
                  const std::vector<std::string>& moreArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 when it did not report its address.
    int Port() const { return m_Port; }
    // Online play's port; 0 when it is off.
    int OnlinePort() const { return m_OnlinePort; }
    // SIGKILL, and waits for it to be gone.
    void Kill();

    // $KESTRUNE_TEST_BIN_DIR's kestrune-server; empty when that is not set.
    static std::string Binary();

private:
    // Waits (bounded) for the "listening on http://127.0.0.1:PORT" line.
    void ReadPort();

    pid_t m_Pid = -1;
    int m_Out = -1;
    int m_Port = 0;
    int m_OnlinePort = 0;
};

}  // namespace Kestrune::Server::Tests
