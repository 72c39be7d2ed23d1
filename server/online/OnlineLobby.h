#pragma once
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/ClientMessages.h"
#include "server/SessionTickets.h"
#include "server/online/OnlineContext.h"
#include "server/online/OnlinePeer.h"
#include "server/online/OnlineRoom.h"

namespace Kestrune::Server {

// Everything the online port knows, on its one thread: who is connected as which player (the
// hello with the session ticket), the rooms by id and code, the quick queue by seats and mode,
// and where each message goes.
class OnlineLobby {
public:
    OnlineLobby(boost::asio::io_context& io, Database& store, const TitleData& title, const SessionTickets& tickets,
                const OnlineOptions& options, const EconomySettings& economy, std::function<int64_t()> nowMs);
    ~OnlineLobby();

    void Received(const std::shared_ptr<OnlinePeer>& peer, std::string_view text);
    void Closed(const std::shared_ptr<OnlinePeer>& peer);

    size_t RoomCount() const { return m_Rooms.size(); }

private:
    struct Account {
        std::string Name;
        std::string Avatar;
    };

    void Hello(const std::shared_ptr<OnlinePeer>& peer, const Online::Hello& hello);
    void Handle(const std::string& playerId, const Online::ClientMessage& message);
    void Quick(const std::string& playerId, const Online::QuickRequest& request);
    void Create(const std::string& playerId, const Online::CreateRequest& request);
    void Join(const std::string& playerId, const std::string& code);
    void Leave(const std::string& playerId);
    void Seat(const std::string& playerId, OnlineRoom& room);
    OnlineRoom& MatchRoom(const std::string& playerId, const std::string& matchId);
    OnlineRoom& LobbyRoom(const std::string& playerId);
    std::shared_ptr<OnlineRoom> NewRoom(const std::string& code, Rules::GameMode mode, int seats);
    std::vector<std::string> OpenRoomsOf(const std::string& playerId) const;
    std::string RunningMatchOf(const std::string& playerId) const;
    void Forget(const std::string& roomId);
    void Drop(const std::string& roomId);
    void SendTo(const std::string& playerId, const std::string& text);
    bool IsConnected(const std::string& playerId) const;
    static std::string RandomId();

    boost::asio::io_context& m_Io;
    const SessionTickets& m_Tickets;
    PlayerStore m_Players;
    EconomySettings m_EconomySettings;
    Economy m_Economy;
    OnlineSettlement m_Settlement;
    OnlineContext m_Context;
    std::map<std::string, std::weak_ptr<OnlinePeer>> m_Peers;
    std::map<std::string, Account> m_Accounts;
    std::map<std::string, std::shared_ptr<OnlineRoom>> m_Rooms;
    std::map<std::string, std::string> m_Codes;
    std::map<std::string, std::string> m_LobbyRoomOf;
    // The rooms each player took a seat in, so a message looks at its sender's rooms only.
    std::map<std::string, std::set<std::string>> m_RoomsOf;
    std::map<std::pair<int, int>, std::string> m_Queue;
};

}  // namespace Kestrune::Server
