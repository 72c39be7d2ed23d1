#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/steady_timer.hpp>

#include "online/ClientMessages.h"
#include "online/ServerMessages.h"
#include "server/online/OnlineContext.h"
#include "server/online/OnlineMatch.h"

namespace Kestrune::Server {

// One room and the match it holds: people join its seats (by code, or from the quick queue),
// the host fills seats with bots and starts; each person gets the dice commitment when seated
// and the match begins once every person's client seed is in and the fees are taken. Then the
// room paces the match: deadlines for people, a short pause before each bot step, away seats
// to a bot, and at the end the settlement and the revealed seed.
class OnlineRoom : public std::enable_shared_from_this<OnlineRoom> {
public:
    enum class Phase { Lobby, Playing, Over };
    struct Member {
        std::string PlayerId;  // empty: a bot
        std::string Name;
        std::string Avatar;
        std::optional<Rules::BotLevel> Bot;
        std::string ClientSeed;
        bool SeedIn = false;
    };

    OnlineRoom(OnlineContext& context, std::string id, std::string code, Rules::GameMode mode, int seats);
    ~OnlineRoom();

    const std::string& Id() const { return m_Id; }
    const std::string& Code() const { return m_Code; }
    Rules::GameMode Mode() const { return m_Mode; }
    int SeatCount() const { return m_SeatCount; }
    Phase State() const { return m_Phase; }
    bool IsQuick() const { return m_Code.empty(); }
    std::optional<int> SeatOf(const std::string& playerId) const;
    bool HasFreeSeat() const;
    int People() const;

    // Lobby steps; each throws ProtocolError with the refusal.
    void Join(const std::string& playerId, const std::string& name, const std::string& avatar);
    void Fill(const std::string& playerId, int seat, Rules::BotLevel level);
    void Start(const std::string& playerId);
    // Before the match: gives up the seat. In it: a leave, which ranks the seat last.
    void Leave(const std::string& playerId);

    // Match steps.
    void ClientSeed(const std::string& playerId, const std::string& seed);
    void Act(const std::string& playerId, const Online::Act& act);
    void Resume(const std::string& playerId, int64_t after);
    void Emote(const std::string& playerId, const std::string& emote);
    // Anything from the player: back from away.
    void Heard(const std::string& playerId);
    void Disconnected(const std::string& playerId);
    // A new connection of the player: its events wait for its resume, which replays the gap first.
    void Reconnecting(const std::string& playerId);
    void SendRoom() const;

private:
    std::vector<int> PlayingSeats() const;
    void SendCommit(const std::string& playerId) const;
    void SendTo(const std::string& playerId, const Online::ServerMessage& message) const;
    void SendAll(const Online::ServerMessage& message) const;
    Online::MatchStart StartMessage(int you) const;
    Online::MatchEnd EndMessage() const;
    std::vector<Online::SeatInfo> SeatInfos() const;
    void TryBegin();
    bool TakeFees();
    void Pace();
    void OnTimer(uint64_t generation, bool deadline);
    void Finish();
    bool MarkAwayIfGone(int seat);
    void CheckAway(int seat);
    void Settle();

    OnlineContext& m_Context;
    std::string m_Id;
    std::string m_Code;
    Rules::GameMode m_Mode;
    int m_SeatCount;
    Phase m_Phase = Phase::Lobby;
    bool m_Started = false;  // the host started (quick: the room is full)
    std::array<std::optional<Member>, 4> m_Seats;
    std::string m_Host;
    std::vector<uint8_t> m_Seed;
    std::string m_Commit;
    std::unique_ptr<OnlineMatch> m_Match;
    boost::asio::steady_timer m_Timer;
    uint64_t m_Generation = 0;
    std::array<int64_t, 4> m_GoneSinceMs{};
    std::array<bool, 4> m_Live{};
    std::array<std::unique_ptr<boost::asio::steady_timer>, 4> m_AwayTimers;
    std::vector<int> m_Rewards;
};

}  // namespace Kestrune::Server
