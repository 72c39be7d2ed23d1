#pragma once
#include <deque>
#include <optional>
#include <string>

#include "online/OnlineEvent.h"
#include "online/ServerMessages.h"
#include "rules/MatchState.h"

namespace Kestrune::Online {

// A client's copy of an online match on its own rules core: it takes the server's events in
// order and checks that each one is what the rules give for the steps the events show (a roll
// of that face, a move of that piece). What the match waits for next is read from it.
class MatchMirror {
public:
    explicit MatchMirror(const MatchStart& start);

    // Takes the next event; false (and Problem() says why) when it is not what the rules give.
    bool Take(const OnlineEvent& event);
    const Rules::MatchState& State() const { return m_State; }
    // The events of the last step are all in: the match waits for its next step.
    bool Settled() const { return m_Expected.empty(); }
    const std::string& Problem() const { return m_Problem; }

private:
    bool Fail(const std::string& why);

    Rules::MatchState m_State;
    std::deque<Rules::MatchEvent> m_Expected;
    std::string m_Problem;
};

}  // namespace Kestrune::Online
