#pragma once
#include <vector>

#include "game/persistence/MatchSnapshot.h"

namespace Kestrune {

class Player;

// Reads a running match into a snapshot at the moment a turn is given: every move before it has
// been resolved, so the pieces stand on their cells and the flags say what the next turn is.
class MatchSnapshotCapture {
public:
    // `seats`: the seats playing, in turn order; `turn` the index of the seat whose turn it is;
    // `sixBonusTaken` the turn manager's flag that this turn is the bonus of a six; `forceSix`
    // that this turn's die shows a forced six.
    static DataPersistence::MatchSnapshot Take(const std::vector<Player*>& seats, int turn, bool sixBonusTaken,
                                               bool forceSix);
};

}  // namespace Kestrune
