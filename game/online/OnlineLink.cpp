/*
 * Owns the socket client and turns its events into updates for the polling screen. Frames are
 * decoded only inside Poll, which also feeds the match client and records status changes. Send
 * passes messages on only after a Welcome has made the link Ready.
 */
#include "game/online/OnlineLink.h"

#include <cstdio>

#include "game/session/Session.h"
#include "online/ClientCodec.h"
#include "online/Protocol.h"
#include "online/ProtocolError.h"
#include "online/ServerCodec.h"
#include "platform/WebSocketClient.h"

namespace Kestrune::OnlinePlay {

// Defined here, where WebSocketClient is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
OnlineLink::OnlineLink() = default;
OnlineLink::~OnlineLink() = default;

OnlineLink& OnlineLink::Current() { return Session::Current().Get<OnlineLink>(); }

void OnlineLink::Connect(const std::string& url, const std::string& ticket, int protocol) {
    // An existing client for the same address is kept, even while Unreachable, and the new ticket
    // and protocol are then not used. After a refusal a new client is built.
    if (m_Client && m_Url == url && m_Status != Status::Refused) return;
    m_Url = url;
    m_Welcome.reset();
    m_Failures = 0;
    m_WasReady = false;
    m_Problem.clear();
    m_Client = std::make_unique<Platform::WebSocketClient>(url);
    // Set before Start, so the first connection already has it.
    m_Client->SetGreeting(Online::ClientCodec::Encode(Online::Hello{protocol, ticket}));
    m_Client->Start();
    m_Status = Status::Connecting;
}

void OnlineLink::Disconnect() {
    m_Client.reset();
    m_Welcome.reset();
    m_Status = Status::Idle;
}

void OnlineLink::Drop() {
    if (m_Client) m_Client->Drop();
}

bool OnlineLink::Send(const Online::ClientMessage& message) {
    if (!m_Client || m_Status != Status::Ready) return false;
    return m_Client->Send(Online::ClientCodec::Encode(message));
}

std::vector<OnlineLink::Update> OnlineLink::Poll() {
    std::vector<Update> out;
    if (!m_Client) return out;
    for (auto& event : m_Client->Poll()) {
        using Kind = Platform::WebSocketClient::Event::Kind;
        if (event.What == Kind::Message) {
            Read(event.Text, out);
        } else if (event.What == Kind::Closed && m_Status != Status::Refused) {
            m_Problem = event.Text;
            ++m_Failures;
            // A working link that closes has one failure and shows Connecting; a second close
            // without a Welcome between them makes two and shows Unreachable. A link that was
            // never ready goes to Unreachable at its first close.
            Become(m_WasReady && m_Failures == 1 ? Status::Connecting : Status::Unreachable, out);
        }
    }
    return out;
}

void OnlineLink::Become(Status status, std::vector<Update>& out) {
    // A repeated status adds no update, so the screen hears only real changes.
    if (status == m_Status) return;
    m_Status = status;
    out.emplace_back(status);
}

void OnlineLink::Read(const std::string& text, std::vector<Update>& out) {
    Online::ServerMessage message;
    try {
        message = Online::ServerCodec::Decode(text);
    } catch (const Online::ProtocolError& e) {
        // A newer server may send what this client does not know: skip it, keep the connection.
        std::fprintf(stderr, "online: skipped a message: %s\n", e.what());
        return;
    }
    if (const auto* welcome = std::get_if<Online::Welcome>(&message)) {
        m_Welcome = *welcome;
        m_Failures = 0;
        m_WasReady = true;
        // Ready has to be set before the resume below, because Send returns false in any other
        // status.
        Become(Status::Ready, out);
        m_MatchClient.ResumeAfterWelcome(*welcome);
    } else if (const auto* refused = std::get_if<Online::Refused>(&message)) {
        m_Problem = refused->Reason;
        // The server closes after a refusal; trying again would only be refused again.
        m_Client->Stop();
        // From here Poll ignores Closed events, so the refusal and its reason stay in place.
        Become(Status::Refused, out);
    } else {
        m_MatchClient.Take(message);
    }
    // Moved last, because `welcome` and `refused` point into the message. The screen therefore
    // gets the status change before the message that caused it.
    out.emplace_back(std::move(message));
}

}  // namespace Kestrune::OnlinePlay
