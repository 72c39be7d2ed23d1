/*
 * Opens and settles online matches across the match tables and the economy. Open and Settle build
 * the same SeatId for a person, such as "m1:2" for seat 2 of match m1, which ties the reward to
 * the fee taken earlier.
 */
#include "server/economy/OnlineSettlement.h"

#include <algorithm>

namespace Kestrune::Server {

Rules::PlayerId OnlineSettlement::WinnerAsSeenFrom(int ownSeat, int winnerSeat) {
    // Adding 4 keeps the remainder from going negative: own seat 2 and winner seat 1 give 3, and a
    // player's own win gives 0.
    return static_cast<Rules::PlayerId>((winnerSeat - ownSeat + 4) % 4);
}

void OnlineSettlement::Open(SqlConnection& db, const std::string& matchId, const std::vector<Person>& people,
                            const std::string& settingsJson, int64_t nowMs) const {
    db.Prepare("INSERT INTO online_matches(id, settings, state, created_ms) VALUES(?1, ?2, 'playing', ?3)")
        .Bind(matchId, settingsJson, nowMs)
        .Run();
    for (const Person& p : people) {
        db.Prepare("INSERT INTO online_match_seats(match_id, seat, player_id) VALUES(?1, ?2, ?3)")
            .Bind(matchId, p.Seat, p.PlayerId)
            .Run();
        m_Economy.OpenSeat(db, p.PlayerId, SeatId(matchId, p.Seat), Fee(), nowMs);
    }
}

bool OnlineSettlement::Settle(SqlConnection& db, const std::vector<Person>& people, const Outcome& outcome,
                              int64_t nowMs) const {
    // The state test and the change are one statement, so only the call that finds the match
    // 'playing' gets a row back and goes on to pay.
    auto& close = db.Prepare("UPDATE online_matches SET state = 'over', result = ?2, ended_ms = ?3 "
                             "WHERE id = ?1 AND state = 'playing' RETURNING id");
    close.Bind(outcome.MatchId, outcome.ResultJson, nowMs);
    const bool open = close.Step();
    close.Reset();
    if (!open) return false;
    for (const Person& p : people) {
        const auto seat = static_cast<size_t>(p.Seat);
        MatchOutcome mine;
        // Rank is the place in Ranking counted from 1: with {2, 0, 3, 1}, seat 3 is at index 2 and
        // ranks 3.
        mine.Rank = static_cast<int>(std::find(outcome.Ranking.begin(), outcome.Ranking.end(), p.Seat) - outcome.Ranking.begin()) + 1;
        mine.Reward = outcome.Rewards.at(seat);
        mine.Winner = WinnerAsSeenFrom(p.Seat, outcome.Ranking.front());
        mine.Captures = outcome.Captures.at(seat);
        m_Economy.PaySeat(db, p.PlayerId, SeatId(outcome.MatchId, p.Seat), mine, nowMs);
    }
    return true;
}

}  // namespace Kestrune::Server
