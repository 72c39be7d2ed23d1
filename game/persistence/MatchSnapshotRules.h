#pragma once
#include "game/persistence/MatchSnapshot.h"
#include "rules/MatchState.h"

namespace Kestrune::DataPersistence {

// A snapshot's match as the rules core holds it, and back: what version 3 stores of it. The
// settings, pieces, bombs, flags and turn are the core's; who plays each seat, scores, stocks,
// counts and looks stay the screen's.
class MatchSnapshotRules {
public:
    static Rules::MatchState ToRules(const MatchSnapshot& snapshot);
    // Sets the snapshot's settings, seats' pieces and flags and turn from the core's `match`.
    static void FromRules(const Rules::MatchState& match, MatchSnapshot& snapshot);
};

}  // namespace Kestrune::DataPersistence
