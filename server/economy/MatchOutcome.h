#pragma once
#include "rules/Enums.h"

namespace Kestrune::Server {

// How a match ended for one player, seen from the player's seat as seat One: the rank it
// proved, the coins that rank earns, the winner, and the captures the player's pieces made.
struct MatchOutcome {
    int Rank = 0;
    int Reward = 0;
    Rules::PlayerId Winner = Rules::PlayerId::One;
    int Captures = 0;
};

}  // namespace Kestrune::Server
