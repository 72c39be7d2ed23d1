#pragma once
#include <string>

#include "rules/MatchEvent.h"

namespace Kestrune::Online {

// One numbered event of an online match: the rules core's, or one the server adds (a deadline
// started, a seat away or back, an emote).
struct OnlineEvent {
    enum class Kind { Rules, Deadline, Away, Emote };
    Kind What = Kind::Rules;
    Rules::MatchEvent Match;  // Rules
    Rules::PlayerId Seat = Rules::PlayerId::One;  // the others
    std::string Step;  // Deadline: "roll" or "move"
    int Ms = 0;  // Deadline: time left
    bool Bot = false;  // Away: a bot plays the seat now (false: its player is back)
    std::string Emote;
    bool operator==(const OnlineEvent&) const = default;

    Rules::PlayerId SeatOf() const { return What == Kind::Rules ? Match.Seat : Seat; }
};

}  // namespace Kestrune::Online
