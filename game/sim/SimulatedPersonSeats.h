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

private:
    // The seat's bombs button is lit for this roll.
    static bool ButtonLit(const Rules::MatchState& match, const std::vector<int>& movable);
    int Stock(const Rules::MatchState& match, Rules::PlayerId seat) const;
    void Spend(const Rules::MatchState& match, Rules::PlayerId seat);

    PersonDecisions m_Persons;
    BombPressDecisions m_Presses;
    std::array<int, 4> m_LocalStock{LocalStock, LocalStock, LocalStock, LocalStock};
    int m_ShopOpens = 0;
};

}  // namespace Kestrune
