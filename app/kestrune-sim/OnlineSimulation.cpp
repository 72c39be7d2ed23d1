/*
 * Plays whole online matches against a running backend by driving several simulated clients from
 * one thread. Run logs in a guest for each player, opens the sockets, and for each match gives the
 * players new seats, gathers them in a game and pumps messages until the seats have both the
 * result and the dice. Pump is where the seats' answers go out and where connections are dropped
 * on purpose. One seeded random stream feeds device names, seats and drops, so the order of draws
 * matters.
 */
#include "OnlineSimulation.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "OnlineTrace.h"
#include "online/ClientCodec.h"
#include "online/Protocol.h"
#include "online/ProtocolError.h"
#include "online/ServerCodec.h"
#include "online/SimulatedSeat.h"
#include "platform/WebSocketClient.h"
#include "rules/RandomStream.h"

namespace Kestrune {
namespace {

// The socket lasts for the whole run, while the seat is replaced at the start of each match.
struct Player {
    std::unique_ptr<Platform::WebSocketClient> Socket;
    std::unique_ptr<Online::SimulatedSeat> Seat;
};

std::string SocketUrlFor(const std::string& http) {
    const auto colon = http.rfind(':');
    const int port = std::stoi(http.substr(colon + 1));
    std::string host = http.substr(0, colon);
    host.replace(0, host.find("://") + 3, "ws://");
    return host + ":" + std::to_string(port + 1) + Online::Protocol::Path;
}

// Throws when the login gets no reply or a status other than 200; Run turns that into the
// summary's Failure.
std::string GuestTicket(httplib::Client& http, const std::string& device) {
    const nlohmann::json body = {{"AndroidDeviceId", device}, {"CreateAccount", true}};
    auto reply = http.Post("/Client/LoginWithAndroidDeviceID", body.dump(), "application/json");
    if (!reply || reply->status != 200) throw std::runtime_error("the backend refused a guest login");
    return nlohmann::json::parse(reply->body)["data"]["SessionTicket"].get<std::string>();
}

bool AllOpen(const std::vector<Player>& players) {
    for (const auto& p : players)
        if (!p.Socket->IsOpen()) return false;
    return true;
}

void Send(Player& p, const Online::ClientMessage& message) { p.Socket->Send(Online::ClientCodec::Encode(message)); }

// What arrived, answered; true when something came.
bool Pump(Player& p, Rules::RandomStream& random, double drop, int& drops) {
    bool any = false;
    for (const auto& event : p.Socket->Poll()) {
        if (event.What != Platform::WebSocketClient::Event::Kind::Message) continue;
        any = true;
        Online::ServerMessage message;
        try {
            message = Online::ServerCodec::Decode(event.Text);
        } catch (const Online::ProtocolError&) {
            // A message that cannot be decoded is skipped, but it still counts as traffic in the
            // result.
            continue;
        }
        for (const auto& reply : p.Seat->Take(message)) Send(p, reply);
        // The number is drawn last, so only match events with a drop chance set use up the random
        // stream. After a drop the loop still handles the events already polled.
        if (drop > 0 && std::holds_alternative<Online::EventMessage>(message) && random.Value() < drop) {
            p.Socket->Drop();
            ++drops;
        }
    }
    return any;
}

}  // namespace

OnlineSimulation::Summary OnlineSimulation::Run(std::ostream* trace) {
    Summary summary;
    const std::string socketUrl = m_Options.SocketUrl.empty() ? SocketUrlFor(m_Options.HttpUrl) : m_Options.SocketUrl;
    httplib::Client http(m_Options.HttpUrl);
    Rules::RandomStream random(m_Options.Seed);
    std::vector<Player> players(static_cast<size_t>(m_Options.Players));
    try {
        for (size_t i = 0; i < players.size(); ++i) {
            const std::string device = "sim-" + std::to_string(m_Options.Seed) + "-" + std::to_string(random.Next());
            players[i].Socket = std::make_unique<Platform::WebSocketClient>(
                socketUrl, Platform::WebSocketClient::Retry{std::chrono::milliseconds(20), std::chrono::milliseconds(500)});
            players[i].Socket->SetGreeting(Online::ClientCodec::Encode(Online::Hello{Online::Protocol::Version, GuestTicket(http, device)}));
            players[i].Socket->Start();
        }
    } catch (const std::exception& e) {
        summary.Failure = e.what();
        return summary;
    }
    // Two or four players go through quick play; three meet in a room that the first one creates.
    const bool quick = m_Options.Players != 3;
    for (int match = 0; match < m_Options.Matches; ++match) {
        for (auto& p : players) p.Seat = std::make_unique<Online::SimulatedSeat>(random.Next());
        auto all = [&](auto test) {
            for (auto& p : players)
                if (!test(*p.Seat)) return false;
            return true;
        };
        // Each call has its own limit of ten minutes and returns false when that passes.
        auto runUntil = [&](auto done) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
            while (!done()) {
                if (std::chrono::steady_clock::now() > giveUp) return false;
                bool any = false;
                // |= does not short-circuit, so every player is pumped in each round even when an
                // earlier one had traffic.
                for (auto& p : players) any |= Pump(p, random, m_Options.Drop, summary.Drops);
                if (!any) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return true;
        };
        // Asked in the first match only, because the connections carry over to later matches while
        // the seats are new.
        if (match == 0 && !runUntil([&] { return all([](const auto& s) { return s.Welcomed().has_value(); }); })) break;
        // A request sent while a connection is down would be lost: wait for every one to be up.
        if (!runUntil([&] { return AllOpen(players); })) break;
        if (quick) {
            for (auto& p : players) Send(p, Online::QuickRequest{m_Options.Players, m_Options.Mode});
        } else {
            Send(players[0], Online::CreateRequest{3, m_Options.Mode});
            if (!runUntil([&] { return players[0].Seat->Room().has_value(); })) break;
            // The joins need the room's code, and the start waits until the creator's seat sees
            // all three players.
            for (size_t i = 1; i < players.size(); ++i) Send(players[i], Online::JoinRequest{players[0].Seat->Room()->Code});
            if (!runUntil([&] { return players[0].Seat->Room()->Players.size() == 3; })) break;
            Send(players[0], Online::StartRequest{});
        }
        if (!runUntil([&] { return all([](const auto& s) { return s.End().has_value() && s.Dice().has_value(); }); })) {
            summary.Failure = "match " + std::to_string(match + 1) + " did not end";
            break;
        }
        ++summary.Matches;
        // Both counters go by match, not by seat: with four players, one seat whose dice did not
        // verify keeps the match out of Verified, and two seats with problems add one.
        summary.Verified += all([](const auto& s) { return s.Dice()->Verified; }) ? 1 : 0;
        summary.Problems += all([](const auto& s) { return s.Problem().empty(); }) ? 0 : 1;
        if (trace) OnlineTrace::Write(*players[0].Seat, *trace);
    }
    return summary;
}

std::string OnlineSimulation::Format(const Summary& s) {
    std::string out = "online matches: " + std::to_string(s.Matches) + "\ndice verified: " + std::to_string(s.Verified) +
                      "\nmatches with problems: " + std::to_string(s.Problems) + "\ndrops: " + std::to_string(s.Drops) + "\n";
    if (!s.Failure.empty()) out += "stopped: " + s.Failure + "\n";
    return out;
}

}  // namespace Kestrune
