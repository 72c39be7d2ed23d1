#pragma once
#include <array>

#include "rules/Enums.h"
#include "rules/PieceState.h"

namespace Kestrune::Rules {

// One seat that plays: its pieces and what the turn order remembers of it.
struct SeatState {
    static constexpr int Pieces = 4;

    PlayerId Id = PlayerId::One;
    PlayerColor Color = PlayerColor::Blue;
    std::array<PieceState, Pieces> Piece{};
    // Rolls that found nothing to move, over the whole match.
    int SkipTurns = 0;
    // The six given after three empty rolls, once per match.
    bool ForcedSixTaken = false;
    // The value of its last roll.
    int Token = 0;

    bool IsOutOfPieces() const;
    // Squares counted as `Player::GetScore`: k - 1 for a piece past its first square, 56 home.
    int Score() const;
    bool operator==(const SeatState&) const = default;
};

}  // namespace Kestrune::Rules
