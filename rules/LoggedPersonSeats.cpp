/*
 * Replays persons' decisions by walking a logged list of choices with one cursor, m_Next.
 * ChosenFace and Decide peek at the next entry's kind and consume entries through Take, which
 * checks the seat. The list is held by reference, so it must outlive this object.
 */
#include "rules/LoggedPersonSeats.h"

#include <algorithm>
#include <string>

namespace Kestrune::Rules {

const MoveLog::Choice& LoggedPersonSeats::Take(PlayerId seat) {
    // Messages count choices from 1, so the number is taken before the cursor moves.
    const std::string where = "choice " + std::to_string(m_Next + 1);
    if (m_Next >= m_Choices.size()) throw MoveLogError("move log: the match needs more choices than the " +
                                                       std::to_string(m_Choices.size()) + " logged");
    const MoveLog::Choice& c = m_Choices[m_Next++];
    if (c.Seat != seat)
        throw MoveLogError("move log: " + where + " is seat " + std::to_string(static_cast<int>(c.Seat) + 1) +
                           "'s, but seat " + std::to_string(static_cast<int>(seat) + 1) + " is to move");
    return c;
}

std::optional<int> LoggedPersonSeats::ChosenFace(const MatchState& match) {
    // Any other kind of choice stays unconsumed, so the Decide call that follows the roll still
    // finds it.
    if (m_Next >= m_Choices.size() || m_Choices[m_Next].What != MoveLog::Choice::Kind::Face) return std::nullopt;
    const size_t at = m_Next + 1;
    if (match.Settings.Type != GameType::WithBot)
        throw MoveLogError("move log: choice " + std::to_string(at) + " chooses a face, which only a match against bots allows");
    // A face choice carries its face in the Piece field.
    return Take(match.CurrentSeat().Id).Piece;
}

PersonSeats::Decision LoggedPersonSeats::Decide(const MatchState& match, const std::vector<int>& movable) {
    const PlayerId seat = match.CurrentSeat().Id;
    Decision d;
    // Arming is an optional entry ahead of the move, so one decision uses one or two entries.
    if (m_Next < m_Choices.size() && m_Choices[m_Next].What == MoveLog::Choice::Kind::Arm) {
        Take(seat);
        d.Arm = true;
    }
    const size_t at = m_Next + 1;
    const MoveLog::Choice& c = Take(seat);
    if (c.What == MoveLog::Choice::Kind::Arm)
        throw MoveLogError("move log: choice " + std::to_string(at) + " arms twice before one move");
    if (c.What != MoveLog::Choice::Kind::Move)
        throw MoveLogError("move log: choice " + std::to_string(at) + " chooses a face where a move is due");
    d.ByTimer = c.ByTimer;
    d.Piece = c.Piece;
    // A timer move skips this check because MatchPlayer ignores the logged piece then and draws
    // one from the bots' stream again.
    if (!c.ByTimer && std::find(movable.begin(), movable.end(), c.Piece) == movable.end())
        throw MoveLogError("move log: choice " + std::to_string(at) + " moves piece " + std::to_string(c.Piece) +
                           ", which this roll cannot move");
    return d;
}

}  // namespace Kestrune::Rules
