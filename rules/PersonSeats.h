#pragma once
#include <vector>

#include "rules/MatchState.h"

namespace Kestrune::Rules {

// Whoever decides for the seats persons play: a simulated person, a move log being replayed,
// a device's player.
class PersonSeats {
public:
    struct Decision {
        // Pressed the bombs button before moving (and it armed).
        bool Arm = false;
        // The piece tapped; ignored when the timer moves.
        int Piece = -1;
        bool ByTimer = false;
    };

    virtual ~PersonSeats() = default;
    // The current seat's person is about to roll.
    virtual void BeforeRoll(const MatchState&) {}
    // The current seat's person decides among `movable` (not empty).
    virtual Decision Decide(const MatchState& match, const std::vector<int>& movable) = 0;
};

}  // namespace Kestrune::Rules
