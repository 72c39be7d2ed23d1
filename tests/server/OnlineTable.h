#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/ClientMessages.h"
#include "online/ServerMessages.h"
#include "online/SimulatedSeat.h"
#include "platform/WebSocketClient.h"

namespace Kestrune::Server::Tests {

// One player at the online port: the game's own WebSocket client, greeting with the account's
// session ticket, and a simulated seat answering for the player.
class OnlineClient {
public:
    OnlineClient(const std::string& url, const std::string& ticket, uint64_t seed, int protocol = 1);

    void Send(const Online::ClientMessage& message);
    void SendText(std::string text);
    // Takes what arrived and answers it.
    void Pump();
    bool IsOpen() const { return m_Socket.IsOpen(); }
    bool WasClosed() const { return m_Closed; }
    void Drop() { m_Socket.Drop(); }

    Online::SimulatedSeat Seat;

private:
    Platform::WebSocketClient m_Socket;
    bool m_Closed = false;
};

// The clients of one test, pumped together until something holds.
class OnlineTable {
public:
    OnlineClient& Add(const std::string& url, const std::string& ticket, int protocol = 1);
    void Remove(OnlineClient& client);
    // Pumps every client until `done` holds; false when it never did (a guard against hanging,
    // far beyond what the test needs).
    bool RunUntil(const std::function<bool()>& done);
    std::vector<std::unique_ptr<OnlineClient>>& Clients() { return m_Clients; }

private:
    std::vector<std::unique_ptr<OnlineClient>> m_Clients;
    uint64_t m_Seeds = 1;
};

}  // namespace Kestrune::Server::Tests
