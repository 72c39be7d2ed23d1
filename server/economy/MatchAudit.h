#pragma once
#include <string>
#include <vector>

#include "rules/Enums.h"
#include "rules/MoveLog.h"
#include "server/economy/MatchOutcome.h"

namespace Kestrune::Server {

// What a move log proves once it has been played again on the rules core: the rank of the
// person's seat (seat One), its reward, the winner, the captures seat One made, and the ad
// tokens its chosen faces name. Throws EconomyRefusal ("IllegalLog") for a log that does not
// play a whole match by the rules.
struct MatchAudit {
    Rules::MoveLog Log;
    MatchOutcome Outcome;
    std::vector<std::string> FaceTokens;

    static MatchAudit Of(const std::string& logText);
    static MatchAudit Of(const Rules::MoveLog& log);
};

}  // namespace Kestrune::Server
