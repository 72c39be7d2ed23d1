#pragma once
#include <vector>

#include "rules/Enums.h"
#include "rules/MatchState.h"
#include "rules/RandomStream.h"

namespace Kestrune::Rules {

// How a bot picks its move among the pieces its roll made movable, by level, and whether it
// arms its bombs. Easy moves one at random. Normal and Hard score every move by what a good
// player weighs, from what any player sees on the board: a capture, leaving the yard,
// finishing or reaching the home column, a safe cell or a pair, an enemy's laid bomb on the
// target, and the danger of standing just ahead of an enemy, or escaping it. Normal counts an
// enemy within six cells behind as a threat and makes half its choices at random; Hard always
// thinks, and weighs each enemy's chance to land there with one roll (1 in 6) or a six and
// another (1 in 36). Neither looks at the dice. Every random choice draws from `random`, the
// bots' own stream.
class BotChoice {
public:
    // Chances in 1000 that an Easy bot arms when its chosen move allows it.
    static constexpr int EasyArmChance = 501;

    // The piece the current seat moves among `movable` (not empty).
    static int ChooseMove(BotLevel level, const MatchState& match, const std::vector<int>& movable,
                         RandomStream& random);
    // Whether the current seat arms its bombs for `piece`'s move: Battle, onto a cell that
    // allows a bomb and holds none; Easy by chance, the others by judgement.
    static bool ArmsFor(BotLevel level, const MatchState& match, int piece, RandomStream& random);
    // A bomb may be laid where `piece`'s move ends.
    static bool CanArmOnto(const MatchState& match, int piece);

    // The worth of moving `piece` of the current seat by its token; Easy scores every move 0.
    static double Score(BotLevel level, const MatchState& match, int piece);
    // The chance that an enemy of `owner` ends its next move on `cell` (0 on a safe cell).
    static double Danger(BotLevel level, const MatchState& match, int cell, PlayerId owner);
    // Normal and Hard: whether a bomb is worth laying where `piece`'s move ends.
    static bool WantsBomb(BotLevel level, const MatchState& match, int piece);
};

}  // namespace Kestrune::Rules
