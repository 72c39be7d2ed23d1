/*
 * Draws the pause before a piece tap, then a timeout chance only when one piece is movable.
 */
#include "game/sim/PersonDecisions.h"

namespace Kestrune {

PersonDecisions::Choosing PersonDecisions::StartChoosing(int movable) {
    Choosing c;
    c.Pause = Rng.Range(0.25f, 1.4f);
    if (movable == 1 && Rng.Value() < TimeoutChance) {
        c.LeaveToTimer = true;
        ++Timeouts;
    }
    return c;
}

}  // namespace Kestrune
