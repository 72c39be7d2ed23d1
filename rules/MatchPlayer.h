#pragma once
#include <functional>

#include "rules/DieSource.h"
#include "rules/MatchState.h"
#include "rules/MoveLog.h"
#include "rules/PersonSeats.h"
#include "rules/RandomStream.h"

namespace Kestrune::Rules {

// Plays a match on the rules alone, a turn at a time: the die from its source, the bots from
// their own stream, the persons from whoever decides for them. Every event goes to `events`;
// every person's choice to `choices` (what a move log keeps).
class MatchPlayer {
public:
    using EventSink = std::function<void(const MatchEvent&)>;
    using ChoiceSink = std::function<void(const MoveLog::Choice&)>;

    MatchPlayer(MatchState& match, DieSource& die, RandomStream& bots, PersonSeats& persons)
        : m_Match(match), m_Die(die), m_Bots(bots), m_Persons(persons) {}

    EventSink Events;
    ChoiceSink Choices;

    void Start();
    // The turn given: its roll and its move; false once the match is over.
    bool PlayTurn();
    void PlayToEnd();
    // The two steps of a turn: the roll (true when a piece is to move), then the move.
    bool PlayRoll();
    void PlayMove();
    // Called from Events: nothing more is told, and the turn stops where it is, until Go.
    void Halt() { m_Halted = true; }
    void Go() { m_Halted = false; }
    bool IsHalted() const { return m_Halted; }

private:
    void Tell(const MatchEvents& events);
    void BotMove(const std::vector<int>& movable);
    void PersonMove(const std::vector<int>& movable);

    MatchState& m_Match;
    DieSource& m_Die;
    RandomStream& m_Bots;
    PersonSeats& m_Persons;
    bool m_Halted = false;
};

}  // namespace Kestrune::Rules
