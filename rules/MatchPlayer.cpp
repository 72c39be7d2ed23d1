/*
 * Drives a match turn by turn: each step asks the die, a bot or a person for input, hands it to
 * the match and passes the resulting events to the sink. A turn is a roll followed by a move, and
 * the match's AwaitingMove flag links the two.
 */
#include "rules/MatchPlayer.h"

#include "rules/BotChoice.h"

namespace Kestrune::Rules {

void MatchPlayer::Tell(const MatchEvents& events) {
    if (!Events) return;
    for (const auto& e : events) {
        // The flag is tested before each event because the sink itself may call Halt; the
        // remaining events of the batch are then dropped, though the match has already changed.
        if (m_Halted) return;
        Events(e);
    }
}

void MatchPlayer::Start() { Tell(m_Match.Start()); }

bool MatchPlayer::PlayTurn() {
    if (m_Match.Over) return false;
    if (PlayRoll() && !m_Halted) PlayMove();
    return !m_Match.Over;
}

bool MatchPlayer::PlayRoll() {
    // With a move pending this returns true without touching the die, so a turn halted after its
    // roll resumes with its move.
    if (m_Match.Over || m_Match.AwaitingMove) return m_Match.AwaitingMove;
    const bool person = !m_Match.Settings.IsBot(m_Match.CurrentSeat().Id);
    if (person) m_Persons.BeforeRoll(m_Match);
    // The die is drawn even when a person then chooses the face, so the die's stream advances once
    // per roll either way.
    int face = m_Die.NextFace();
    if (person) {
        if (const std::optional<int> chosen = m_Persons.ChosenFace(m_Match)) face = *chosen;
    }
    Tell(m_Match.Roll(face));
    return m_Match.AwaitingMove;
}

void MatchPlayer::PlayMove() {
    if (!m_Match.AwaitingMove) return;
    const std::vector<int> movable = m_Match.MovablePieces();
    if (m_Match.Settings.IsBot(m_Match.CurrentSeat().Id))
        BotMove(movable);
    else
        PersonMove(movable);
}

void MatchPlayer::PlayToEnd() {
    while (PlayTurn()) {
    }
}

void MatchPlayer::BotMove(const std::vector<int>& movable) {
    const SeatState& seat = m_Match.CurrentSeat();
    const BotLevel level = m_Match.Settings.BotLevelOf(seat.Id);
    // Choosing and arming may both draw from the bots' stream, so swapping them would change what
    // a given seed plays.
    const int piece = BotChoice::ChooseMove(level, m_Match, movable, m_Bots);
    if (BotChoice::ArmsFor(level, m_Match, piece, m_Bots)) {
        std::vector<int> all;
        for (int i = 0; i < SeatState::Pieces; ++i) all.push_back(i);
        Tell(m_Match.Arm(seat.Id, all));
    }
    Tell(m_Match.Move(piece));
}

void MatchPlayer::PersonMove(const std::vector<int>& movable) {
    const PlayerId seat = m_Match.CurrentSeat().Id;
    const PersonSeats::Decision d = m_Persons.Decide(m_Match, movable);
    if (d.Arm) {
        // The choice is reported before the match acts on it, which puts the arm entry ahead of
        // its move, as LoggedPersonSeats expects.
        if (Choices) Choices({MoveLog::Choice::Kind::Arm, seat, -1, false, {}});
        Tell(m_Match.Arm(seat, movable));
    }
    // The timer moves a person's only piece as an Easy bot would.
    const int piece = d.ByTimer ? BotChoice::ChooseMove(BotLevel::Easy, m_Match, movable, m_Bots) : d.Piece;
    if (Choices) Choices({MoveLog::Choice::Kind::Move, seat, piece, d.ByTimer, {}});
    Tell(m_Match.Move(piece));
}

}  // namespace Kestrune::Rules
