#pragma once
#include <array>
#include <cstdint>

#include "game/sim/BombPressDecisions.h"
#include "game/sim/PersonDecisions.h"
#include "rules/PersonSeats.h"

namespace Kestrune {

// The persons of a match played on the rules alone, deciding exactly as the engine simulator's
// persons do (same streams, same order of draws), with the bombs their buttons may spend: a
// pass-and-play seat's stock of the match, or seat One's stored bombs against bots.
class SimulatedPersonSeats : public Rules::PersonSeats {
public:
    static constexpr int LocalStock = 4;

    SimulatedPersonSeats(uint64_t matchSeed, double timeoutChance);

    void BeforeRoll(const Rules::MatchState&) override { m_Persons.DiePause(); }
    Decision Decide(const Rules::MatchState& match, const std::vector<int>& movable) override;

    int Timeouts() const { return m_Persons.Timeouts; }
    int ShopOpens() const { return m_ShopOpens; }

    // What the persons had drawn and spent when a turn was given: a match resumed from that
    // turn's snapshot replays it as they first played it.
    struct Memory {
        Rules::RandomStream::State Persons{};
        int Timeouts = 0;
        Rules::RandomStream::State Presses{};
        int ShopOpens = 0;
        std::array<int, 4> LocalStock{};
    };
    // A turn is given: an arming paid for belonged to the turn before.
    void TurnGiven() { m_Paid = m_Prepaid = false; }
    Memory Remember() const;
    // Back to `memory` after a break; against bots a stored bomb this turn already paid for
    // arms for free once, as the resumed button does.
    void Recall(const Memory& memory, bool againstBots);

private:
    // The seat's bombs button is lit for this roll.
    static bool ButtonLit(const Rules::MatchState& match, const std::vector<int>& movable);
    int Stock(const Rules::MatchState& match, Rules::PlayerId seat) const;
    void Spend(const Rules::MatchState& match, Rules::PlayerId seat);

    PersonDecisions m_Persons;
    BombPressDecisions m_Presses;
    std::array<int, 4> m_LocalStock{LocalStock, LocalStock, LocalStock, LocalStock};
    int m_ShopOpens = 0;
    // This turn's arming is paid for (spent, or prepaid before a break), and the next press is free.
    bool m_Paid = false;
    bool m_Prepaid = false;
};

}  // namespace Kestrune
