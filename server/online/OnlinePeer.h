#pragma once
#include <string>

namespace Kestrune::Server {

// One client's end as the lobby sees it: a WebSocket connection (OnlineConnection) or anything
// else that takes the server's messages.
class OnlinePeer {
public:
    virtual ~OnlinePeer() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;

    std::string PlayerId;  // empty until its hello is accepted
};

}  // namespace Kestrune::Server
