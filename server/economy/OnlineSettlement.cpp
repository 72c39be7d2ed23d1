#include "server/economy/OnlineSettlement.h"

#include "server/ApiError.h"

namespace Kestrune::Server {

std::string OnlineSettlement::WinsStatisticFor(int ownSeat, int winnerSeat) {
    return "Player" + std::to_string((winnerSeat - ownSeat + 4) % 4 + 1) + "Wins";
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
        m_Players.ChangeBalance(db, p.PlayerId, Coins, -Fee, "the entry fee ");
    }
}

int64_t OnlineSettlement::Statistic(SqlConnection& db, const std::string& playerId, const std::string& name) const {
    auto& query = db.Prepare("SELECT value FROM statistics WHERE player_id = ?1 AND name = ?2");
    query.Bind(playerId, name);
    const int64_t value = query.Step() ? query.Int(0) : 0;
    query.Reset();
    return value;
}

void OnlineSettlement::PayPerson(SqlConnection& db, const Person& person, const Outcome& outcome) const {
    const std::string& id = person.PlayerId;
    const int reward = outcome.Rewards.at(static_cast<size_t>(person.Seat));
    if (reward > 0) m_Players.ChangeBalance(db, id, Coins, reward);
    const bool won = outcome.Ranking.front() == person.Seat;
    std::vector<std::pair<std::string, int64_t>> stats = {
        {"TotalGames", Statistic(db, id, "TotalGames") + 1},
        {"TotalEarnings", Statistic(db, id, "TotalEarnings") + reward},
        {"PawnCaptures", Statistic(db, id, "PawnCaptures") + outcome.Captures.at(static_cast<size_t>(person.Seat))},
        // A loss, a leave included, ends the streak.
        {"WinStreak", won ? Statistic(db, id, "WinStreak") + 1 : 0},
    };
    const std::string wins = won ? "GameWins" : WinsStatisticFor(person.Seat, outcome.Ranking.front());
    stats.emplace_back(wins, Statistic(db, id, wins) + 1);
    m_Players.UpdateStatistics(db, id, stats);
}

bool OnlineSettlement::Settle(SqlConnection& db, const std::vector<Person>& people, const Outcome& outcome,
                              int64_t nowMs) const {
    auto& close = db.Prepare("UPDATE online_matches SET state = 'over', result = ?2, ended_ms = ?3 "
                             "WHERE id = ?1 AND state = 'playing' RETURNING id");
    close.Bind(outcome.MatchId, outcome.ResultJson, nowMs);
    const bool open = close.Step();
    close.Reset();
    if (!open) return false;
    for (const Person& p : people) PayPerson(db, p, outcome);
    return true;
}

}  // namespace Kestrune::Server
