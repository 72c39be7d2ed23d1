#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/ClientMessages.h"
#include "online/DiceDerivation.h"
#include "online/OnlineDieSource.h"
#include "online/ServerMessages.h"
#include "rules/MatchState.h"
#include "rules/RandomStream.h"

namespace Kestrune::Server {

// One online match on the rules core, as the server plays it: every step a seat asks for is
// checked (out of turn, a piece that cannot move, a repeat) before the core applies it, and
// every event gets the next number. Bots, seats away and passed deadlines are played here too;
// when they play is the room's business (OnlineRoom paces them).
class OnlineMatch {
public:
    enum class Step { Roll, Move };
    struct Due {
        Rules::PlayerId Seat = Rules::PlayerId::One;
        Step What = Step::Roll;
        bool ByBot = false;  // a bot seat, or a person's seat away or left
    };

    OnlineMatch(std::string id, Rules::MatchSettings settings, Online::DiceDerivation dice, uint64_t botSeed);

    // Draws roll 0 for the first seat; Begin gives it the first turn.
    int DrawFirstSeat();
    void Begin();

    // A person's step; throws ProtocolError (out_of_turn, not_movable, stale_step) and changes
    // nothing when it is refused.
    void Act(Rules::PlayerId seat, const Online::Act& act);
    // The step the match waits for; none once it is over.
    std::optional<Due> Next() const;
    // The due step as its bot plays it.
    void PlayBot();
    // The due person's deadline passed: the server rolls, or moves as the offline timer does.
    // Returns true when that was the seat's third missed turn in a row (it is now away).
    bool Expire();
    void AnnounceDeadline(int ms);

    // Away: a bot plays the seat until SetAway(false); a seat that left stays with its bot.
    void SetAway(Rules::PlayerId seat, bool away);
    bool IsAway(Rules::PlayerId seat) const;
    void Leave(Rules::PlayerId seat);
    bool HasLeft(Rules::PlayerId seat) const;
    void Emote(Rules::PlayerId seat, const std::string& emote);

    bool Over() const { return m_State.Over; }
    // First to last: by score, then the seats that left, the last to leave first.
    std::vector<Rules::PlayerId> Ranking() const;
    const Rules::MatchState& State() const { return m_State; }
    const std::string& Id() const { return m_Id; }
    const std::vector<Online::EventMessage>& Log() const { return m_Log; }
    int64_t LastSeq() const { return m_Log.empty() ? 0 : m_Log.back().Seq; }
    uint64_t RollsDrawn() const { return m_Die.NextIndex(); }

    // Each event as it is numbered.
    std::function<void(const Online::EventMessage&)> OnEvent;

private:
    struct SeatFlags {
        bool Away = false;
        bool Left = false;
        int Missed = 0;
    };

    void Emit(const Online::OnlineEvent& event);
    void EmitRules(const Rules::MatchEvents& events);
    void Roll();
    void Move(int piece);
    void BotMove(Rules::BotLevel level);
    SeatFlags& Flags(Rules::PlayerId seat) { return m_Flags[static_cast<size_t>(seat)]; }
    const SeatFlags& Flags(Rules::PlayerId seat) const { return m_Flags[static_cast<size_t>(seat)]; }

    std::string m_Id;
    Rules::MatchState m_State;
    Online::OnlineDieSource m_Die;
    Rules::RandomStream m_Bots;
    std::vector<Online::EventMessage> m_Log;
    // The number of the last event of the rules core: an act made before it is a repeat.
    int64_t m_StepSeq = 0;
    SeatFlags m_Flags[4];
    std::vector<Rules::PlayerId> m_LeftInOrder;
};

}  // namespace Kestrune::Server
