#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "rules/Board.h"
#include "rules/MatchEvent.h"
#include "rules/MatchSettings.h"
#include "rules/PieceRef.h"
#include "rules/SeatState.h"

namespace Kestrune::Rules {

// A match as the rules see it, and what each step of a turn does to it. A turn is given, its
// seat rolls, and when the roll made pieces movable one of them moves (a seat may arm its bombs
// first); each step returns what happened, ending with the next turn given or the match's end.
// Calls out of order throw std::logic_error saying what was expected.
class MatchState {
public:
    MatchState() = default;
    explicit MatchState(const MatchSettings& settings, Board board = {});

    MatchSettings Settings;
    Board Cells;
    // The seats that play, by id.
    std::vector<SeatState> Seats;
    int TurnIndex = 0;
    // The free turn after a six has been given since the turn last passed on.
    bool ExtraTurnTaken = false;
    // The turn given shows a six, whatever its die draws.
    bool ForcedSixDue = false;
    // The turn's roll made pieces movable: one of them is to move.
    bool AwaitingMove = false;
    std::optional<PieceRef> LastMoved;
    std::optional<PieceRef> LastKiller;
    bool Over = false;
    PlayerId Winner = PlayerId::One;
    int BombsLaid = 0;

    // The first turn: seat One's, a six against bots.
    MatchEvents Start();
    // The turn's roll with the face its die drew.
    MatchEvents Roll(int face);
    // The pieces the turn's roll lets move, by number.
    std::vector<int> MovablePieces() const;
    // The pieces of `seat` a roll of `token` lets move.
    std::vector<int> MovableFor(PlayerId seat, int token) const;
    bool IsMovable(int piece) const;
    // `seat`'s pieces among `pieces` that still hold a bomb show it.
    MatchEvents Arm(PlayerId seat, const std::vector<int>& pieces);
    MatchEvents Move(int piece);

    const SeatState& CurrentSeat() const { return Seats.at(static_cast<size_t>(TurnIndex)); }
    const SeatState* FindSeat(PlayerId id) const;
    SeatState& SeatOf(PlayerId id);
    const PieceState& PieceOf(PieceRef ref) const;
    // Squares the move of a piece by `token` covers: a six out of the yard is one step.
    static int StepsFor(const PieceState& piece, int token);
    // The cell a piece of `seat` stands on after `squares` squares; 0 in the yard.
    int CellOf(PlayerId seat, int squares) const;
    // The cell the move of `piece` by the current token ends on.
    int TargetCell(PlayerId seat, int piece) const;
    // The bomb a move onto `cell` meets: of those lying there, the first in seat and piece order.
    std::optional<PieceRef> BombOn(int cell) const;
    // The bomb a player sees on `cell`: of those lying there, the one laid first.
    std::optional<PieceRef> BombSeenOn(int cell) const;
    // Scores as the seats play, and the seats by score (equal scores keep seat order).
    std::vector<std::pair<PlayerId, int>> Scores() const;
    std::vector<PlayerId> Ranking() const;
    // The piece a move of `mover`'s seat ending on `cell` captures: a lone enemy off a safe cell.
    std::optional<PieceRef> CaptureVictimOn(int cell, PlayerId mover) const;
    // `seat` reports its turn's move resolved (or its roll empty): the end, or the turn given next.
    MatchEvents Report(PlayerId seat);

    bool operator==(const MatchState&) const = default;

private:
    SeatState& Current() { return Seats.at(static_cast<size_t>(TurnIndex)); }
    PieceState& PieceAt(PieceRef ref);
    void GiveTurn(int index, bool forceSix, MatchEvents& out);
    void LayIfArmed(PlayerId seat, int piece, int cell, MatchEvents& out);
    void EndOfMove(PieceRef piece, MatchEvents& out);
    void CheckNextAction(PlayerId seat, MatchEvents& out);
    void DecideNextTurn(PlayerId seat, MatchEvents& out);
};

}  // namespace Kestrune::Rules
