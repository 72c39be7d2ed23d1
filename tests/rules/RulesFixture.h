#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/MatchState.h"

namespace Kestrune::Rules::Test {

// A match laid out by hand: pieces put where a case wants them, then a roll and a move played.
class RulesFixture : public ::testing::Test {
protected:
    MatchState Match;
    MatchEvents Events;

    void Begin(int count, GameType type = GameType::Local, GameMode mode = GameMode::Classic) {
        MatchSettings s;
        s.Count = count;
        s.Type = type;
        s.Mode = mode;
        Match = MatchState(s);
        Events = Match.Start();
    }
    PieceState& At(PlayerId seat, int piece) { return Match.SeatOf(seat).Piece[static_cast<size_t>(piece)]; }
    void Put(PlayerId seat, int piece, int squares) { At(seat, piece).Squares = squares; }
    // Gives the turn to `seat` (no forced six) and rolls `face`.
    void RollFor(PlayerId seat, int face) {
        for (size_t i = 0; i < Match.Seats.size(); ++i)
            if (Match.Seats[i].Id == seat) Match.TurnIndex = static_cast<int>(i);
        Match.ForcedSixDue = false;
        Match.AwaitingMove = false;
        Events = Match.Roll(face);
    }
    void MoveNow(int piece) { Events = Match.Move(piece); }
    // The events of the last step of one kind.
    std::vector<MatchEvent> Of(MatchEvent::Kind kind) const {
        std::vector<MatchEvent> out;
        std::copy_if(Events.begin(), Events.end(), std::back_inserter(out), [kind](const MatchEvent& e) { return e.What == kind; });
        return out;
    }
    // The seat the last step gave the turn to.
    PlayerId NextTurn() const {
        const auto turns = Of(MatchEvent::Kind::Turn);
        EXPECT_FALSE(turns.empty());
        return turns.empty() ? PlayerId::One : turns.back().Seat;
    }
};

}  // namespace Kestrune::Rules::Test
