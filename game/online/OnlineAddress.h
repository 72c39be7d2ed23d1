#pragma once
#include <string>

namespace Kestrune::OnlinePlay {

// Where online play's WebSocket is, from the backend's HTTP address: the same host, the next
// port, path /online (the backend opens it as a second port of the same process).
class OnlineAddress {
public:
    // "http://127.0.0.1:8123" gives "ws://127.0.0.1:8124/online"; empty for an address it cannot read.
    static std::string FromBackend(const std::string& httpBase);

    // The address to use: the one configured (a backend that says where its online port is, a
    // test, --online), else the one FromBackend gives for the backend the client talks to.
    static std::string Current();
    static void Configure(std::string url);
};

}  // namespace Kestrune::OnlinePlay
