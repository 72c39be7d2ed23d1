/*
 * Appends a person's choices to the match's move log in the order they are made.
 */
#include "game/match/MatchRecord.h"

#include <utility>

namespace Kestrune {
namespace {
Rules::PlayerId SeatOf(Enums::PlayerId seat) { return static_cast<Rules::PlayerId>(seat); }
}  // namespace

void MatchRecord::Move(Enums::PlayerId seat, int piece) {
    // Reading the flag clears it, so it marks one move; the next logs false unless it is set
    // again.
    Log.Choices.push_back({Rules::MoveLog::Choice::Kind::Move, SeatOf(seat), piece, std::exchange(NextMoveByTimer, false), {}});
}

void MatchRecord::Arm(Enums::PlayerId seat) {
    Log.Choices.push_back({Rules::MoveLog::Choice::Kind::Arm, SeatOf(seat), -1, false, {}});
}

void MatchRecord::Face(Enums::PlayerId seat, int face) {
    Log.Choices.push_back({Rules::MoveLog::Choice::Kind::Face, SeatOf(seat), face, false, std::exchange(FaceAdToken, {})});
}

}  // namespace Kestrune
