#pragma once
#include <any>
#include <optional>

#include "game/persistence/MatchSnapshot.h"

namespace Kestrune {

// A match to go on with: the start screen chooses one, GameManager takes its settings, and the
// load of the Game scene carries it to that scene's turn manager, which lays it out once its
// board is set up instead of starting afresh.
class MatchResume {
public:
    // What the Game scene's load carries.
    struct Arguments {
        std::optional<DataPersistence::MatchSnapshot> Snapshot;
    };

    // Sets the match settings of GameManager to the snapshot's and gives the arguments of the
    // Game scene's load that resumes it.
    static std::any Request(const DataPersistence::MatchSnapshot& snapshot);
    // The loaded scene was handed a match it has not taken yet.
    static bool Pending();
    // The snapshot the loaded scene resumes, once; none for a new match.
    static std::optional<DataPersistence::MatchSnapshot> Take();
};

}  // namespace Kestrune
