#pragma once
#include <string>

namespace Kestrune::OnlinePlay {

// Where online play's WebSocket is, from the backend's HTTP address: the same host, the next
// port, path /online (the backend opens it as a second port of the same process).
class OnlineAddress {
public:
    // "http://127.0.0.1:8123" gives "ws://127.0.0.1:8124/online"; empty for an address it cannot read.
    static std::string FromBackend(const std::string& httpBase);
};

}  // namespace Kestrune::OnlinePlay
