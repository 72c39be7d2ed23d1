/*
 * Plain structs for the requests a client makes, joined in one variant so that code can choose by
 * type. They check nothing themselves; ranges and lengths are enforced when ClientCodec decodes.
 * Hello comes first in the variant, so a default-constructed ClientMessage is a Hello.
 */
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rules/Enums.h"

namespace Kestrune::Online {

// What a client sends (PROTOCOL.md); each struct is one message "type".
struct Hello {
    int ProtocolVersion = 0;
    std::string Ticket;
};
struct QuickRequest {
    int Seats = 2;
    Rules::GameMode Mode = Rules::GameMode::Classic;
};
struct CreateRequest {
    int Seats = 2;
    Rules::GameMode Mode = Rules::GameMode::Classic;
};
struct JoinRequest {
    std::string Code;  // as parsed: uppercase
};
struct FillRequest {
    int Seat = 0;
    Rules::BotLevel Level = Rules::BotLevel::Normal;
};
struct StartRequest {};
struct LeaveRequest {};
struct ClientSeed {
    std::string Match;
    std::string Seed;
};
struct Act {
    // ClientCodec uses these values as positions in its lists of action names, so a reordering
    // here must be repeated there.
    enum class Do { Roll, Move, Arm };
    std::string Match;
    int64_t After = 0;
    Do What = Do::Roll;
    // Stays -1 unless the action is a Move, when the decoder accepts 0 to 3.
    int Piece = -1;  // Move
    std::vector<int> Pieces;  // Arm
};
struct Ack {
    std::string Match;
    int64_t Seq = 0;
};
struct Resume {
    std::string Match;
    int64_t After = 0;
};
struct EmoteRequest {
    std::string Match;
    std::string Emote;
};

using ClientMessage = std::variant<Hello, QuickRequest, CreateRequest, JoinRequest, FillRequest, StartRequest,
                                   LeaveRequest, ClientSeed, Act, Ack, Resume, EmoteRequest>;

}  // namespace Kestrune::Online
