/*
 * Connects players' connections to rooms: it checks who a peer is, routes decoded messages, and
 * keeps the indexes that find rooms by id, code, queue or player. A connection must say hello
 * before anything else; Received then passes its messages through Handle to a lobby action or a
 * room. Rooms call back through m_Context to send text, ask about connections and report that they
 * are finished. Rooms leave the indexes only in Drop, which Forget defers to the event loop, so a
 * room is not erased while one of its own calls is running.
 */
#include "server/online/OnlineLobby.h"

#include <openssl/rand.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "online/ClientCodec.h"
#include "online/Hex.h"
#include "online/Protocol.h"
#include "online/ProtocolError.h"
#include "online/RoomCode.h"
#include "online/ServerCodec.h"
#include "server/ApiError.h"

namespace Kestrune::Server {

using Online::ProtocolError;

// m_Context refers to m_Players and m_Settlement and its callbacks capture this, so the lobby must
// stay at one address and outlive the rooms that use the context.
OnlineLobby::OnlineLobby(boost::asio::io_context& io, Database& store, const TitleData& title,
                         const SessionTickets& tickets, const OnlineOptions& options, const EconomySettings& economy,
                         std::function<int64_t()> nowMs)
    : m_Io(io), m_Tickets(tickets), m_Players(title), m_EconomySettings(economy), m_Economy(m_Players, m_EconomySettings),
      m_Settlement(m_Economy),
      m_Context{io,
                store,
                m_Players,
                m_Settlement,
                options,
                std::move(nowMs),
                [this](const std::string& id, const std::string& text) { SendTo(id, text); },
                [this](const std::string& id) { return IsConnected(id); },
                [this](const std::string& id) { Forget(id); }} {}

OnlineLobby::~OnlineLobby() = default;

std::string OnlineLobby::RandomId() {
    std::vector<uint8_t> bytes(12);
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    return Online::Hex::Encode(bytes);
}

// m_Peers holds weak pointers, so it does not keep a connection alive. Text for a player who is
// not connected is dropped, not stored.
void OnlineLobby::SendTo(const std::string& playerId, const std::string& text) {
    const auto it = m_Peers.find(playerId);
    if (it == m_Peers.end()) return;
    if (auto peer = it->second.lock()) peer->Send(text);
}

bool OnlineLobby::IsConnected(const std::string& playerId) const {
    const auto it = m_Peers.find(playerId);
    return it != m_Peers.end() && !it->second.expired();
}

void OnlineLobby::Received(const std::shared_ptr<OnlinePeer>& peer, std::string_view text) {
    Online::ClientMessage message;
    try {
        message = Online::ClientCodec::Decode(text);
    } catch (const ProtocolError& e) {
        // A peer without a PlayerId has not said hello, so bad text ends its connection; a known
        // player gets an error reply and stays connected.
        if (peer->PlayerId.empty()) {
            peer->Send(Online::ServerCodec::Encode(Online::Refused{"bad_message", e.what()}));
            return peer->Close();
        }
        return peer->Send(Online::ServerCodec::Encode(Online::ErrorReply{e.Code, e.what()}));
    }
    if (const auto* hello = std::get_if<Online::Hello>(&message)) return Hello(peer, *hello);
    if (peer->PlayerId.empty()) {
        peer->Send(Online::ServerCodec::Encode(Online::Refused{"bad_message", "say hello first"}));
        return peer->Close();
    }
    try {
        // Lobby actions and rooms refuse a request by throwing ProtocolError, which becomes a
        // reply to the sender here, with the connection left open.
        Handle(peer->PlayerId, message);
    } catch (const ProtocolError& e) {
        peer->Send(Online::ServerCodec::Encode(Online::ErrorReply{e.Code, e.what()}));
    }
}

// Ticket and version are checked before any index changes, so a refused hello leaves the player's
// present connection and seats as they were.
void OnlineLobby::Hello(const std::shared_ptr<OnlinePeer>& peer, const Online::Hello& hello) {
    auto refuse = [&](const char* reason, const std::string& why) {
        peer->Send(Online::ServerCodec::Encode(Online::Refused{reason, why}));
        peer->Close();
    };
    if (!peer->PlayerId.empty()) return refuse("bad_message", "hello is said once per connection");
    if (hello.ProtocolVersion < Online::Protocol::Version)
        return refuse("update_required", "this version of the game is too old for online play: please update it");
    if (hello.ProtocolVersion > Online::Protocol::Version)
        return refuse("bad_message", "the server speaks protocol " + std::to_string(Online::Protocol::Version));
    Account account;
    std::string playerId;
    try {
        // Tickets are looked up by their stored key, not by the text the client sent.
        const std::string key = SessionTickets::StoredKey(hello.Ticket);
        m_Context.Store.Read([&](SqlConnection& db) {
            playerId = m_Tickets.PlayerOf(db, key, m_Context.NowMs());
            auto& query = db.Prepare("SELECT display_name FROM players WHERE id = ?1");
            query.Bind(playerId);
            if (query.Step() && !query.IsNull(0)) account.Name = query.Text(0);
            query.Reset();
        });
    } catch (const ApiError&) {
        return refuse("bad_ticket", "sign in again: the session ticket is not valid");
    }
    if (account.Name.empty()) account.Name = "Guest";
    // A player's newer connection replaces the older one.
    if (auto old = m_Peers[playerId].lock(); old && old != peer) {
        // With its PlayerId cleared, the old connection returns early from Closed, so its end does
        // not mark the player's seats as disconnected. Any message it still delivers is answered
        // as if it had never said hello.
        old->PlayerId.clear();
        old->Close();
    }
    peer->PlayerId = playerId;
    // The new peer is entered before the rooms are told, so text a room sends during Reconnecting
    // goes to this connection.
    m_Peers[playerId] = peer;
    for (const auto& id : OpenRoomsOf(playerId)) m_Rooms.at(id)->Reconnecting(playerId);
    m_Accounts[playerId] = account;
    Online::Welcome welcome{playerId, account.Name, account.Avatar, std::nullopt};
    // Only a room in play is named, so the client knows which match to resume; a room still in its
    // lobby phase is not.
    if (const std::string match = RunningMatchOf(playerId); !match.empty()) welcome.Match = match;
    peer->Send(Online::ServerCodec::Encode(welcome));
}

void OnlineLobby::Closed(const std::shared_ptr<OnlinePeer>& peer) {
    if (peer->PlayerId.empty()) return;
    const auto it = m_Peers.find(peer->PlayerId);
    // Only the peer currently on record may report the player gone; a late close of any other
    // connection must not remove the newer one.
    if (it == m_Peers.end() || it->second.lock() != peer) return;
    m_Peers.erase(it);
    for (const auto& id : OpenRoomsOf(peer->PlayerId)) m_Rooms.at(id)->Disconnected(peer->PlayerId);
}

void OnlineLobby::Handle(const std::string& playerId, const Online::ClientMessage& message) {
    // Anything a player sends brings its seats back from away.
    for (const auto& id : OpenRoomsOf(playerId)) m_Rooms.at(id)->Heard(playerId);
    // The message type picks the branch at compile time. Requests about a match carry its id and
    // go through MatchRoom, which checks the seat; Fill and Start act on the room the player last
    // sat down in.
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Online::QuickRequest>) Quick(playerId, m);
            if constexpr (std::is_same_v<T, Online::CreateRequest>) Create(playerId, m);
            if constexpr (std::is_same_v<T, Online::JoinRequest>) Join(playerId, m.Code);
            if constexpr (std::is_same_v<T, Online::FillRequest>) LobbyRoom(playerId).Fill(playerId, m.Seat, m.Level);
            if constexpr (std::is_same_v<T, Online::StartRequest>) LobbyRoom(playerId).Start(playerId);
            if constexpr (std::is_same_v<T, Online::LeaveRequest>) Leave(playerId);
            if constexpr (std::is_same_v<T, Online::ClientSeed>) MatchRoom(playerId, m.Match).ClientSeed(playerId, m.Seed);
            if constexpr (std::is_same_v<T, Online::Act>) MatchRoom(playerId, m.Match).Act(playerId, m);
            // An Ack needs no action beyond the seat check, since Heard has already noted the
            // player's presence above.
            if constexpr (std::is_same_v<T, Online::Ack>) MatchRoom(playerId, m.Match);
            if constexpr (std::is_same_v<T, Online::Resume>) MatchRoom(playerId, m.Match).Resume(playerId, m.After);
            if constexpr (std::is_same_v<T, Online::EmoteRequest>) MatchRoom(playerId, m.Match).Emote(playerId, m.Emote);
        },
        message);
}

// Gives ids by value, so callers can loop over them while a room's reaction changes the index.
// Rooms that are over are left out.
std::vector<std::string> OnlineLobby::OpenRoomsOf(const std::string& playerId) const {
    std::vector<std::string> out;
    const auto rooms = m_RoomsOf.find(playerId);
    if (rooms == m_RoomsOf.end()) return out;
    // The index may still name a room the player left: the room's own seats decide.
    for (const auto& id : rooms->second) {
        const auto it = m_Rooms.find(id);
        if (it != m_Rooms.end() && it->second->State() != OnlineRoom::Phase::Over && it->second->SeatOf(playerId))
            out.push_back(id);
    }
    return out;
}

std::string OnlineLobby::RunningMatchOf(const std::string& playerId) const {
    for (const auto& id : OpenRoomsOf(playerId))
        if (m_Rooms.at(id)->State() == OnlineRoom::Phase::Playing) return id;
    return {};
}

// A match id is the room's id. An unknown id and a match the player has no seat in get the same
// answer. The phase is not tested, so a finished match can still be reached until Drop removes it.
OnlineRoom& OnlineLobby::MatchRoom(const std::string& playerId, const std::string& matchId) {
    const auto it = m_Rooms.find(matchId);
    if (it == m_Rooms.end() || !it->second->SeatOf(playerId))
        throw ProtocolError("not_in_match", "you have no seat in match " + matchId);
    return *it->second;
}

OnlineRoom& OnlineLobby::LobbyRoom(const std::string& playerId) {
    const auto it = m_LobbyRoomOf.find(playerId);
    if (it == m_LobbyRoomOf.end() || !m_Rooms.count(it->second)) throw ProtocolError("no_such_room", "you are in no room");
    return *m_Rooms.at(it->second);
}

// A quick room has an empty code and gets no entry in m_Codes, so it cannot be joined by code.
std::shared_ptr<OnlineRoom> OnlineLobby::NewRoom(const std::string& code, Rules::GameMode mode, int seats) {
    auto room = std::make_shared<OnlineRoom>(m_Context, RandomId(), code, mode, seats);
    m_Rooms[room->Id()] = room;
    if (!code.empty()) m_Codes[code] = room->Id();
    return room;
}

// Quick, Create and Join all seat players through here, so the room limit and the coin check hold
// for each. Someone already seated is just sent the room again, without those checks.
void OnlineLobby::Seat(const std::string& playerId, OnlineRoom& room) {
    if (room.SeatOf(playerId)) return room.SendRoom();
    // With RoomsPerPlayer at 3, a player with three open rooms is refused a fourth; finished rooms
    // do not count.
    if (static_cast<int>(OpenRoomsOf(playerId).size()) >= m_Context.Options.RoomsPerPlayer)
        throw ProtocolError("too_many_rooms", "leave a room before joining another");
    int64_t coins = 0;
    m_Context.Store.Read([&](SqlConnection& db) {
        const auto balances = m_Players.Balances(db, playerId);
        const auto it = balances.find("CN");
        coins = it == balances.end() ? 0 : it->second;
    });
    // This only compares the balance with the fee; no coins are taken here.
    if (coins < m_Settlement.Fee())
        throw ProtocolError("not_enough_coins", "the entry fee is " + std::to_string(m_Settlement.Fee()) + " coins");
    const Account& account = m_Accounts[playerId];
    // Join comes before the index entries, so if it throws, the player is not listed in a room
    // that did not take them.
    room.Join(playerId, account.Name, account.Avatar);
    m_LobbyRoomOf[playerId] = room.Id();
    m_RoomsOf[playerId].insert(room.Id());
}

// One waiting room is kept per pair of seat count and mode. It is reused while it is in its lobby
// phase with a free seat; otherwise a new room takes its place in the queue. A player already
// sitting in a full waiting room gets that room again instead of a second one.
void OnlineLobby::Quick(const std::string& playerId, const Online::QuickRequest& request) {
    const auto key = std::make_pair(request.Seats, static_cast<int>(request.Mode));
    const auto it = m_Queue.find(key);
    std::shared_ptr<OnlineRoom> room;
    if (it != m_Queue.end() && m_Rooms.count(it->second)) room = m_Rooms.at(it->second);
    const bool waiting = room && room->State() == OnlineRoom::Phase::Lobby;
    if (!waiting || !room->HasFreeSeat()) {
        if (waiting && room->SeatOf(playerId)) return room->SendRoom();
        room = NewRoom("", request.Mode, request.Seats);
        m_Queue[key] = room->Id();
    }
    const std::string id = room->Id();
    try {
        Seat(playerId, *room);
    } catch (...) {
        // A refused player must not leave an empty room behind, but a room where others wait is
        // kept.
        if (room->People() == 0) Forget(id);
        throw;
    }
}

void OnlineLobby::Create(const std::string& playerId, const Online::CreateRequest& request) {
    std::string code;
    // Draws again while the code belongs to a listed room. A code becomes free once Drop removes
    // its room.
    do {
        std::array<uint8_t, Online::RoomCode::Length> random{};
        RAND_bytes(random.data(), static_cast<int>(random.size()));
        code = Online::RoomCode::From(random);
    } while (m_Codes.count(code));
    auto room = NewRoom(code, request.Mode, request.Seats);
    try {
        Seat(playerId, *room);
    } catch (...) {
        // The room was made for this player alone, so it goes if they cannot be seated.
        Forget(room->Id());
        throw;
    }
}

void OnlineLobby::Join(const std::string& playerId, const std::string& code) {
    const auto it = m_Codes.find(code);
    if (it == m_Codes.end() || !m_Rooms.count(it->second)) throw ProtocolError("no_such_room", "no room has the code " + code);
    Seat(playerId, *m_Rooms.at(it->second));
}

// A room still in its lobby phase is left first. Only without one does the request apply to a
// running match, so a player with both needs two requests to leave both.
void OnlineLobby::Leave(const std::string& playerId) {
    const auto it = m_LobbyRoomOf.find(playerId);
    if (it != m_LobbyRoomOf.end() && m_Rooms.count(it->second) &&
        m_Rooms.at(it->second)->State() == OnlineRoom::Phase::Lobby) {
        // The id is copied because erasing the entry makes `it` invalid before the room is called.
        const std::string id = it->second;
        m_LobbyRoomOf.erase(it);
        return m_Rooms.at(id)->Leave(playerId);
    }
    const std::string match = RunningMatchOf(playerId);
    if (match.empty()) throw ProtocolError("no_such_room", "you are in no room");
    m_Rooms.at(match)->Leave(playerId);
}

void OnlineLobby::Forget(const std::string& roomId) {
    const auto found = m_Rooms.find(roomId);
    if (found != m_Rooms.end() && found->second->State() == OnlineRoom::Phase::Over) {
        // A finished match stays a minute for a client that comes back to read its end.
        auto timer = std::make_shared<boost::asio::steady_timer>(m_Io, m_Context.Scaled(60'000));
        // A weak pointer lets the room go earlier; the handler then finds it expired and does
        // nothing.
        std::weak_ptr<OnlineRoom> room = found->second;
        timer->async_wait([this, timer, room, roomId](const boost::system::error_code& ec) {
            if (!ec && !room.expired()) Drop(roomId);
        });
        return;
    }
    // Called from inside the room: it goes once the call has returned.
    boost::asio::post(m_Io, [this, roomId] { Drop(roomId); });
}

void OnlineLobby::Drop(const std::string& roomId) {
    {
        const auto it = m_Rooms.find(roomId);
        // A room can be forgotten more than once, so a second Drop finds nothing and returns.
        if (it == m_Rooms.end()) return;
        if (!it->second->Code().empty()) m_Codes.erase(it->second->Code());
        // The maps are changed while being walked, so the loops continue from the iterator that
        // erase returns.
        for (auto q = m_Queue.begin(); q != m_Queue.end();) q = q->second == roomId ? m_Queue.erase(q) : std::next(q);
        for (auto l = m_LobbyRoomOf.begin(); l != m_LobbyRoomOf.end();) l = l->second == roomId ? m_LobbyRoomOf.erase(l) : std::next(l);
        for (auto r = m_RoomsOf.begin(); r != m_RoomsOf.end();) {
            r->second.erase(roomId);
            // A player whose last room is gone loses the entry too, so m_RoomsOf does not fill up
            // with empty sets.
            r = r->second.empty() ? m_RoomsOf.erase(r) : std::next(r);
        }
        // The room is erased last because its code is still read from it above.
        m_Rooms.erase(it);
    }
}

}  // namespace Kestrune::Server
