#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/ClientMessages.h"
#include "online/DiceCheck.h"
#include "online/ServerMessages.h"

namespace Kestrune::OnlinePlay {

class OnlineLink;

// One online match as this client follows it: the commitment, the start, every numbered event in
// order (a repeat after a resume is dropped, a gap asks the server for what is missing), the
// acknowledgements, and at the end the check of the dice. What it does with the link is only
// what the protocol asks; the match scene reads the events it keeps.
class OnlineMatchClient {
public:
    enum class Phase { Waiting, Playing, Ended };

    explicit OnlineMatchClient(OnlineLink& link) : m_Link(link) {}

    // Takes a server message; true when it belonged to the match (and was used).
    bool Take(const Online::ServerMessage& message);
    // After a (re)connection: ask for what came after the last event seen, of the running match
    // the welcome names or of the one followed, which may have ended meanwhile.
    void ResumeAfterWelcome(const Online::Welcome& welcome);

    // This seat's actions, numbered after the last event seen. False when not connected.
    bool Roll();
    bool Move(int piece);
    bool Arm(const std::vector<int>& pieces);
    bool Emote(const std::string& emote);

    Phase GetPhase() const { return m_Phase; }
    const std::string& MatchId() const { return m_Match; }
    int64_t LastSeq() const { return m_LastSeq; }
    const std::optional<Online::MatchStart>& Started() const { return m_Start; }
    const std::vector<Online::OnlineEvent>& Events() const { return m_Events; }
    const std::optional<Online::MatchEnd>& Ended() const { return m_End; }
    // The dice check, once the match has ended.
    const std::optional<Online::DiceCheck::Result>& DiceResult() const { return m_Dice; }
    // The text the Dice panel shows for it; empty before the end.
    std::string DiceVerdict() const;

private:
    // Forgets the match followed so far and follows `match`.
    void Follow(const std::string& match);
    bool SendAct(Online::Act act);
    void OnEvent(const Online::EventMessage& event);
    void OnEnd(const Online::MatchEnd& end);

    OnlineLink& m_Link;
    Phase m_Phase = Phase::Waiting;
    std::string m_Match;
    std::string m_Commit;
    std::string m_Seed;  // this seat's client seed, hex
    int64_t m_LastSeq = 0;
    std::optional<Online::MatchStart> m_Start;
    std::vector<Online::OnlineEvent> m_Events;
    std::optional<Online::MatchEnd> m_End;
    std::optional<Online::DiceCheck::Result> m_Dice;
};

}  // namespace Kestrune::OnlinePlay
