/*
 * Makes the persons' choices for a rules-only match from two random streams, one for taps and one
 * for bomb presses. Decide draws in a fixed order: the pause, the bomb press if the button is lit,
 * then the piece. Changing that order or adding a draw shifts all later choices. Remember and
 * Recall carry the streams and spending over a break.
 */
#include "game/sim/SimulatedPersonSeats.h"

#include "game/battle/BombsInventory.h"
#include "game/persistence/SaveBatch.h"

namespace Kestrune {

using Rules::BombState;
using Rules::PlayerId;

SimulatedPersonSeats::SimulatedPersonSeats(uint64_t matchSeed, double timeoutChance) {
    m_Persons.Seed(matchSeed);
    m_Persons.TimeoutChance = timeoutChance;
    m_Presses.Seed(matchSeed);
}

bool SimulatedPersonSeats::ButtonLit(const Rules::MatchState& match, const std::vector<int>& movable) {
    const Rules::SeatState& seat = match.CurrentSeat();
    if (match.Settings.Mode != Rules::GameMode::Battle) return false;
    // Against bots only seat One shows its button.
    if (match.Settings.Type == Rules::GameType::WithBot && seat.Id != PlayerId::One) return false;
    // One movable piece with a bomb carried or armed is enough; bombs on pieces that can't move
    // don't count.
    for (int i : movable) {
        const BombState bomb = seat.Piece[static_cast<size_t>(i)].Bomb;
        if (bomb == BombState::Carried || bomb == BombState::Armed) return true;
    }
    return false;
}

int SimulatedPersonSeats::Stock(const Rules::MatchState& match, PlayerId seat) const {
    if (match.Settings.Type == Rules::GameType::Local) return m_LocalStock[static_cast<size_t>(seat)];
    return Inventory::Bombs::BombsInventory(static_cast<Enums::PlayerId>(seat)).Get();
}

void SimulatedPersonSeats::Spend(const Rules::MatchState& match, PlayerId seat) {
    if (match.Settings.Type == Rules::GameType::Local) {
        --m_LocalStock[static_cast<size_t>(seat)];
        return;
    }
    DataPersistence::SaveBatch spend;
    Inventory::Bombs::BombsInventory(static_cast<Enums::PlayerId>(seat)).Use(1);
}

SimulatedPersonSeats::Memory SimulatedPersonSeats::Remember() const {
    return {m_Persons.Rng.GetState(), m_Persons.Timeouts, m_Presses.Rng.GetState(), m_ShopOpens, m_LocalStock};
}

void SimulatedPersonSeats::Recall(const Memory& memory, bool againstBots) {
    // Read before the flags are overwritten. The memory restores the local stock but not stored
    // bombs, so a stored bomb spent this turn must be honoured as prepaid.
    const bool paid = m_Paid && againstBots;
    m_Persons.Rng.SetState(memory.Persons);
    m_Persons.Timeouts = memory.Timeouts;
    m_Presses.Rng.SetState(memory.Presses);
    m_ShopOpens = memory.ShopOpens;
    m_LocalStock = memory.LocalStock;
    m_Paid = m_Prepaid = paid;
}

Rules::PersonSeats::Decision SimulatedPersonSeats::Decide(const Rules::MatchState& match,
                                                         const std::vector<int>& movable) {
    Decision d;
    // The pause isn't waited for here, but it must still be drawn to keep the stream in step.
    const PersonDecisions::Choosing choosing = m_Persons.StartChoosing(static_cast<int>(movable.size()));
    const PlayerId seat = match.CurrentSeat().Id;
    // The press comes before the piece tap (or the timer) and arms when a bomb is left.
    if (ButtonLit(match, movable)) {
        const int stock = Stock(match, seat);
        if (m_Presses.Decide(stock <= 0 && !m_Prepaid)) {
            if (m_Prepaid) {
                // Only the free press is used up. The turn stays marked as paid, so a second break
                // in it makes the arming free again.
                m_Prepaid = false;
                d.Arm = true;
            } else if (stock > 0) {
                Spend(match, seat);
                m_Paid = true;
                d.Arm = true;
            } else {
                ++m_ShopOpens;
            }
        }
    }
    d.ByTimer = choosing.LeaveToTimer;
    // A piece left to the timer takes no draw. Otherwise the pick indexes the movable list, which
    // must not be empty.
    if (!d.ByTimer) d.Piece = movable[static_cast<size_t>(m_Persons.Pick(static_cast<int>(movable.size())))];
    return d;
}

}  // namespace Kestrune
