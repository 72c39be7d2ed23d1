#pragma once
#include "game/match/MatchState.h"
#include <vector>

#include "engine/core/Event.h"
#include "rules/BotChoice.h"

namespace Kestrune {

class Piece;
class Player;

// Showing bombs on a seat's pieces: by a press of its bombs button, or by a bot's chance.
class BombArming {
public:
    // Chances in 1000 that a bot arms when its chosen move allows it.
    static constexpr int BotChance = Rules::BotChoice::EasyArmChance;

    // A seat armed: the ids of its pieces now showing their bombs.
    static inline const MatchEvent<Player&, const std::vector<int>&> OnArmed{&MatchState::BombsArmed};

    // Shows the bombs of `pieces` (those still holding one) and tells OnArmed.
    static void Arm(Player& seat, const std::vector<Piece*>& pieces);
    // A bot may arm for a move ending on a square that allows a bomb and holds none.
    static bool CanArmOnto(const Piece& chosen);
    // Battle only: with BotChance in 1000 (drawn from the bots' stream), every piece of the seat shows its bomb. Spends nothing.
    static void BotEnableBomb(Player& seat);
    // Battle only: every piece of the seat shows its bomb, by a bot's own decision. Spends nothing.
    static void BotArm(Player& seat);
};

}  // namespace Kestrune
