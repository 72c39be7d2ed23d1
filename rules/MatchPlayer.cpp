#include "rules/MatchPlayer.h"

#include "rules/BotChoice.h"

namespace Kestrune::Rules {

void MatchPlayer::Tell(const MatchEvents& events) {
    if (Events)
        for (const auto& e : events) Events(e);
}

void MatchPlayer::Start() { Tell(m_Match.Start()); }

bool MatchPlayer::PlayTurn() {
    if (m_Match.Over) return false;
    const PlayerId seat = m_Match.CurrentSeat().Id;
    const bool bot = m_Match.Settings.IsBot(seat);
    if (!bot) m_Persons.BeforeRoll(m_Match);
    Tell(m_Match.Roll(m_Die.NextFace()));
    if (m_Match.AwaitingMove) {
        const std::vector<int> movable = m_Match.MovablePieces();
        if (bot)
            BotMove(movable);
        else
            PersonMove(movable);
    }
    return !m_Match.Over;
}

void MatchPlayer::PlayToEnd() {
    while (PlayTurn()) {
    }
}

void MatchPlayer::BotMove(const std::vector<int>& movable) {
    const SeatState& seat = m_Match.CurrentSeat();
    const BotLevel level = m_Match.Settings.BotLevelOf(seat.Id);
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
        if (Choices) Choices({MoveLog::Choice::Kind::Arm, seat, -1, false});
        Tell(m_Match.Arm(seat, movable));
    }
    // The timer moves a person's only piece as an Easy bot would.
    const int piece = d.ByTimer ? BotChoice::ChooseMove(BotLevel::Easy, m_Match, movable, m_Bots) : d.Piece;
    if (Choices) Choices({MoveLog::Choice::Kind::Move, seat, piece, d.ByTimer});
    Tell(m_Match.Move(piece));
}

}  // namespace Kestrune::Rules
