#pragma once
#include <optional>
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
    // The face the current seat's person chose for the roll about to be drawn (a manual roll),
    // asked once per roll; none: the die decides. The die is drawn either way, so a chosen face
    // shifts none of the later rolls.
    virtual std::optional<int> ChosenFace(const MatchState&) { return std::nullopt; }
    // The current seat's person decides among `movable` (not empty).
    virtual Decision Decide(const MatchState& match, const std::vector<int>& movable) = 0;
};

}  // namespace Kestrune::Rules
