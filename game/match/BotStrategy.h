#pragma once
#include <vector>

#include "game/common/Enums.h"
#include "rules/RandomStream.h"

namespace Kestrune::Engine {
class GameObject;
}

namespace Kestrune {

class Piece;

// How a bot picks its move among the pieces its roll made movable, and whether it arms: the
// rules core's bots (Rules::BotChoice), asked about the pieces of the scene. Easy moves one at
// random; Normal and Hard weigh captures, the yard, home, safe cells, pairs, bombs and danger.
class BotStrategy {
public:
    struct Board {
        // Every piece of the match (the deciding seat's too), in the yard, on the board or home.
        std::vector<const Piece*> Pieces;
    };

    // The piece to move; `movable` holds the enabled pieces, each with the rolled value as its
    // token. Null when it is empty. Random choices draw from `random`, the bots' stream.
    static Piece* ChooseMove(Enums::BotLevel level, const std::vector<Piece*>& movable, const Board& board,
                             Rules::RandomStream& random);
    // Whether a bot of this level arms its bombs for `chosen`'s move (Battle, a target that
    // allows a bomb). Easy leaves it to chance, so this is false for Easy.
    static bool WantsBomb(Enums::BotLevel level, const Piece& chosen, const Board& board);

    // The worth of moving `piece` by its token (higher is better); Easy scores every move 0.
    static double Score(Enums::BotLevel level, const Piece& piece, const Board& board);
    // The chance that an enemy of `owner`'s seat ends its next move on `cell` (0 on a safe cell
    // or beyond every enemy's path). Normal: 1 when an enemy stands within six cells behind.
    static double Danger(Enums::BotLevel level, const Engine::GameObject* cell, Enums::PlayerId owner,
                         const Board& board);
    // A bomb may be laid where `chosen`'s move ends: a cell that allows one and holds none.
    static bool CanArmOnto(const Piece& chosen);
};

}  // namespace Kestrune
