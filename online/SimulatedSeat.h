#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/ClientMessages.h"
#include "online/DiceCheck.h"
#include "online/MatchMirror.h"
#include "online/ServerMessages.h"
#include "rules/RandomStream.h"

namespace Kestrune::Online {

// A simulated player of one online account, without a connection of its own: it takes what the
// server sends and answers what a player would (its client seed, a roll when its turn comes,
// a piece to move), keeps the match on a mirror of the rules core, and checks the dice once the
// seed is revealed. Whoever holds the connection passes the messages both ways.
class SimulatedSeat {
public:
    explicit SimulatedSeat(uint64_t seed);

    std::vector<ClientMessage> Take(const ServerMessage& message);
    // What a client sends after reconnecting: its resume, when it knows a match.
    std::vector<ClientMessage> Reconnected() const;

    // Whether this seat answers at all (false: it sends nothing, not even acks, and lets its
    // deadlines pass).
    bool Plays = true;

    const std::optional<MatchStart>& Start() const { return m_Start; }
    const std::optional<MatchEnd>& End() const { return m_End; }
    const std::string& Commitment() const { return m_Commit; }
    const std::string& MatchId() const { return m_MatchId; }
    const std::vector<EventMessage>& Events() const { return m_Events; }
    const std::vector<ErrorReply>& Errors() const { return m_Errors; }
    const std::optional<RoomUpdate>& Room() const { return m_Room; }
    const std::optional<Welcome>& Welcomed() const { return m_Welcome; }
    const std::optional<Refused>& Refusal() const { return m_Refused; }
    // Problems with the events: a gap in the numbers or an event the rules do not give.
    const std::string& Problem() const { return m_Problem; }
    std::optional<DiceCheck::Result> Dice() const { return m_Dice; }
    int64_t LastSeq() const { return m_Events.empty() ? 0 : m_Events.back().Seq; }
    const MatchMirror* Mirror() const { return m_Mirror.get(); }

private:
    void Forget(const std::string& matchId);
    std::vector<ClientMessage> OnEvent(const EventMessage& event);
    std::vector<ClientMessage> MaybeAct();
    std::string RandomHex(size_t bytes);

    Rules::RandomStream m_Random;
    std::optional<Welcome> m_Welcome;
    std::optional<Refused> m_Refused;
    std::optional<RoomUpdate> m_Room;
    std::optional<MatchStart> m_Start;
    std::optional<MatchEnd> m_End;
    std::string m_MatchId;
    std::string m_Commit;
    std::vector<EventMessage> m_Events;
    std::vector<ErrorReply> m_Errors;
    std::unique_ptr<MatchMirror> m_Mirror;
    std::string m_Problem;
    std::optional<DiceCheck::Result> m_Dice;
    int64_t m_ActedAfter = -1;
};

}  // namespace Kestrune::Online
