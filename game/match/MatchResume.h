#pragma once
#include <optional>

#include "game/persistence/MatchSnapshot.h"

namespace Kestrune {

// A match to go on with: the start screen chooses one, GameManager takes its settings, and the
// Game scene's turn manager lays it out once its board is set up instead of starting afresh.
class MatchResume {
public:
    // Sets the match settings of GameManager to the snapshot's and keeps it for the next board.
    static void Request(const DataPersistence::MatchSnapshot& snapshot);
    static bool Pending();
    // The snapshot to resume, once; none for a new match.
    static std::optional<DataPersistence::MatchSnapshot> Take();
};

}  // namespace Kestrune
