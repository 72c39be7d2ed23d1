#pragma once
#include "engine/ui/Button.h"
#include "game/match/Dice.h"
#include "game/match/GamePlay.h"
#include "game/match/Piece.h"
#include "game/match/Player.h"

namespace Kestrune::TestSupport {

// Seat One's person, who taps at once: the die when it waits, else the first movable piece.
// Shared by the tests and the benchmarks that play a match through its buttons.
inline void TapForSeatOne(GamePlay& gp) {
    if (gp.GetPlayers().empty()) return;
    Player* one = gp.GetPlayers().front();
    Dice* d = one->PlayerDice.Get();
    if (d && d->IsDiceEnabled() && !d->IsRolling()) d->GetComponent<Engine::Button>()->Press();
    for (Piece* p : one->GetPieces())
        if (p->IsEnabled()) {
            p->GetComponent<Engine::Button>()->Press();
            break;
        }
}

}  // namespace Kestrune::TestSupport
