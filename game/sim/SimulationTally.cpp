/*
 * Folds match results into running totals and turns them into one summary on request. Counts go
 * straight into the kept summary, while moves, seconds and rolls are summed apart and become means
 * only in the copy Finish returns. Finish changes nothing, so it can be called midway and more
 * matches added after it.
 */
#include "game/sim/SimulationTally.h"

#include <algorithm>

#include "game/persistence/SaveData.h"

namespace Kestrune {

void SimulationTally::Add(const MatchSimulator::MatchResult& r) {
    MatchSimulator::Summary& s = m_Summary;
    ++s.Matches;
    // Each match raises exactly one of Finished and Stuck; an ended match whose winner lacks a
    // full home counts as stuck, and its seed is kept.
    if (r.Finished && r.WinnerHasAllHome) {
        ++s.Finished;
        ++s.Wins[r.Winner];
    } else {
        ++s.Stuck;
        s.StuckSeeds.push_back(r.Seed);
    }
    m_Moves += r.Moves;
    m_Seconds += r.GameSeconds;
    m_Rolls += r.Rolls;
    s.MaxGameSeconds = std::max(s.MaxGameSeconds, r.GameSeconds);
    s.Captures += r.Captures;
    s.Timeouts += r.Timeouts;
    s.Arms += r.Arms;
    s.Lays += r.Lays;
    s.Explosions += r.Explosions;
    s.ShopOpens += r.ShopOpens;
    // The comparison adds 1 or 0: a match with three explosions raises Explosions by 3 but this by
    // 1.
    s.MatchesWithExplosions += r.Explosions > 0;
    s.Interruptions += r.Interruptions;
    s.Resumes += r.Resumes;
    s.MatchesInterrupted += r.Interruptions > 0;
    s.EntryFees += r.FeePaid;
    s.EntryAds += r.EntryAdWatched;
}

MatchSimulator::Summary SimulationTally::Finish() const {
    MatchSimulator::Summary s = m_Summary;
    if (DataPersistence::SaveData::HasState()) {
        const auto& state = DataPersistence::SaveData::State();
        s.HasWallet = true;
        s.Coins = state.Currency.Coins;
        s.Gems = state.Currency.Gems;
        s.Earnings = state.Player.TotalEarnings;
        s.TotalGames = state.Player.TotalGames;
        s.GameWins = state.Player.GameWins;
        s.Player2Wins = state.Player.Player2Wins;
        s.Player3Wins = state.Player.Player3Wins;
        s.Player4Wins = state.Player.Player4Wins;
        s.WinStreak = state.Player.WinStreak;
    }
    // Without matches the means keep their defaults instead of dividing by zero.
    if (s.Matches > 0) {
        s.MeanMoves = m_Moves / s.Matches;
        s.MeanGameSeconds = m_Seconds / s.Matches;
        s.MeanRolls = m_Rolls / s.Matches;
    }
    return s;
}

}  // namespace Kestrune
