#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "online/OnlineEvent.h"
#include "rules/Enums.h"

namespace Kestrune::Online {

// What the server sends (PROTOCOL.md); each struct is one message "type".
struct Welcome {
    std::string Player;
    std::string Name;
    std::string Avatar;
    std::optional<std::string> Match;  // a running match of this player's
};
struct Refused {
    std::string Reason;  // update_required, bad_ticket, bad_message
    std::string Message;
};
struct SeatInfo {
    int Seat = 0;
    std::string Name;
    std::string Avatar;
    std::optional<Rules::BotLevel> Bot;
    bool Connected = true;
    bool operator==(const SeatInfo&) const = default;
};
struct RoomUpdate {
    std::string Code;  // empty for a quick match
    Rules::GameMode Mode = Rules::GameMode::Classic;
    int Seats = 2;
    bool Host = false;
    int You = 0;
    std::vector<SeatInfo> Players;
};
struct ErrorReply {
    std::string Code;
    std::string Message;
};
struct Commit {
    std::string Match;
    std::string DiceCommit;
};
struct MatchStart {
    std::string Match;
    Rules::GameMode Mode = Rules::GameMode::Classic;
    int Seats = 2;
    // The colour of each seat that plays, in seat order.
    std::vector<Rules::PlayerColor> Colors;
    std::vector<SeatInfo> Players;
    std::vector<std::string> ClientSeeds;
    int First = 0;
    int Fee = 0;
    int You = 0;
};
struct EventMessage {
    std::string Match;
    int64_t Seq = 0;
    OnlineEvent Event;
};
struct MatchEnd {
    std::string Match;
    int64_t Seq = 0;
    std::vector<int> Ranking;  // seats, first to last
    std::vector<int> Rewards;  // coins, by seat in seat order (as `players`)
    std::string DiceSeed;
    std::vector<std::string> ClientSeeds;
};

using ServerMessage =
    std::variant<Welcome, Refused, RoomUpdate, ErrorReply, Commit, MatchStart, EventMessage, MatchEnd>;

}  // namespace Kestrune::Online
