#pragma once
#include "rules/MatchPlayer.h"
#include "rules/MatchState.h"
#include "rules/MoveLog.h"

namespace Kestrune::Rules {

// Plays a match again from its move log on the rules alone: the same die, the same bots, the
// persons' logged choices. Throws MoveLogError when the log does not make a whole match.
class MatchReplay {
public:
    static MatchState Play(const MoveLog& log, const MatchPlayer::EventSink& events = {});
};

}  // namespace Kestrune::Rules
