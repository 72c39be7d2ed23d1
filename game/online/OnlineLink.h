#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/online/OnlineMatchClient.h"
#include "online/ClientMessages.h"
#include "online/Protocol.h"
#include "online/ServerMessages.h"

namespace Kestrune::Platform {
class WebSocketClient;
}

namespace Kestrune::OnlinePlay {

// The game's one connection to online play, kept in the session so it lives on from the lobby
// into the match. It greets every (re)connection with the session ticket, reads the server's
// frames into messages and hands them to whichever screen polls it, in order, on the main loop.
class OnlineLink {
public:
    enum class Status { Idle, Connecting, Ready, Refused, Unreachable };
    struct Lost {
        std::string Why;
    };
    // A server message, or a change of the connection.
    using Update = std::variant<Online::ServerMessage, Status>;

    OnlineLink();
    ~OnlineLink();

    // The session's link.
    static OnlineLink& Current();

    // Connects (or reconnects to another address); `ticket` is the login's session ticket. The
    // protocol is this build's; tests name an older one to see the update prompt.
    void Connect(const std::string& url, const std::string& ticket, int protocol = Online::Protocol::Version);
    void Disconnect();
    // Drops the connection as a lost network would; it comes back by itself.
    void Drop();
    // False while not connected: the screen says so and the player tries again.
    bool Send(const Online::ClientMessage& message);
    std::vector<Update> Poll();

    Status GetStatus() const { return m_Status; }
    // The last reason the connection went down or was refused.
    const std::string& Problem() const { return m_Problem; }
    const std::optional<Online::Welcome>& Welcomed() const { return m_Welcome; }
    const std::string& Url() const { return m_Url; }
    // The match this player is in (or was last in): fed by Poll before the screen hears.
    OnlineMatchClient& Match() { return m_MatchClient; }


private:
    void Become(Status status, std::vector<Update>& out);
    void Read(const std::string& text, std::vector<Update>& out);

    std::unique_ptr<Platform::WebSocketClient> m_Client;
    OnlineMatchClient m_MatchClient{*this};
    std::string m_Url;
    Status m_Status = Status::Idle;
    std::string m_Problem;
    std::optional<Online::Welcome> m_Welcome;
    // Down since it was last ready: the first loss of a working connection is a reconnect, any
    // other failure says the service cannot be reached (it keeps trying underneath).
    int m_Failures = 0;
    bool m_WasReady = false;
};

}  // namespace Kestrune::OnlinePlay
