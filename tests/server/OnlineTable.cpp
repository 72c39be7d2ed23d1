#include "OnlineTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "online/ClientCodec.h"
#include "online/ProtocolError.h"
#include "online/ServerCodec.h"

namespace Kestrune::Server::Tests {

OnlineClient::OnlineClient(const std::string& url, const std::string& ticket, uint64_t seed, int protocol)
    : Seat(seed), m_Socket(url, Platform::WebSocketClient::Retry{std::chrono::milliseconds(20), std::chrono::milliseconds(200)}) {
    m_Socket.SetGreeting(Online::ClientCodec::Encode(Online::Hello{protocol, ticket}));
    m_Socket.Start();
}

void OnlineClient::Send(const Online::ClientMessage& message) { m_Socket.Send(Online::ClientCodec::Encode(message)); }

void OnlineClient::SendText(std::string text) { m_Socket.Send(std::move(text)); }

void OnlineClient::Pump() {
    for (const auto& event : m_Socket.Poll()) {
        if (event.What == Platform::WebSocketClient::Event::Kind::Closed) m_Closed = true;
        if (event.What != Platform::WebSocketClient::Event::Kind::Message) continue;
        Online::ServerMessage message;
        try {
            message = Online::ServerCodec::Decode(event.Text);
        } catch (const Online::ProtocolError& e) {
            ADD_FAILURE() << "the server sent a message the protocol does not have: " << event.Text << ": " << e.what();
            continue;
        }
        if (std::holds_alternative<Online::Refused>(message)) m_Socket.Stop();
        for (const auto& reply : Seat.Take(message)) Send(reply);
    }
}

OnlineClient& OnlineTable::Add(const std::string& url, const std::string& ticket, int protocol) {
    m_Clients.push_back(std::make_unique<OnlineClient>(url, ticket, m_Seeds++ * 7919, protocol));
    return *m_Clients.back();
}

void OnlineTable::Remove(OnlineClient& client) {
    m_Clients.erase(std::remove_if(m_Clients.begin(), m_Clients.end(), [&](const auto& c) { return c.get() == &client; }),
                    m_Clients.end());
}

bool OnlineTable::RunUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        for (auto& c : m_Clients) c->Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
}

}  // namespace Kestrune::Server::Tests
