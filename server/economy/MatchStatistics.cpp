/*
 * Turns one settled match into changes of the player's named counters in the statistics table.
 * Count picks the counters, and Add and Set write them as upserts, so a counter needs no row
 * beforehand. Nothing here remembers which matches were counted, so the caller must call Count
 * once per match.
 */
#include "server/economy/MatchStatistics.h"

namespace Kestrune::Server {
namespace {

const char* WinnerCounter(Rules::PlayerId winner) {
    switch (winner) {
        case Rules::PlayerId::One: return "GameWins";
        case Rules::PlayerId::Two: return "Player2Wins";
        case Rules::PlayerId::Three: return "Player3Wins";
        case Rules::PlayerId::Four: return "Player4Wins";
    }
    return "GameWins";
}

}  // namespace

// Earnings follow `paid`, not outcome.Reward. With winner Three and paid 0, TotalGames and
// Player3Wins go up by one, WinStreak becomes 0 and TotalEarnings is untouched.
void MatchStatistics::Count(SqlConnection& db, const std::string& playerId, const MatchOutcome& outcome, int64_t paid) {
    if (paid > 0) Add(db, playerId, "TotalEarnings", paid);
    Add(db, playerId, "TotalGames", 1);
    Add(db, playerId, WinnerCounter(outcome.Winner), 1);
    if (outcome.Winner == Rules::PlayerId::One)
        Add(db, playerId, "WinStreak", 1);
    else
        Set(db, playerId, "WinStreak", 0);
    if (outcome.Captures > 0) Add(db, playerId, "PawnCaptures", outcome.Captures);
}

// On an existing row the sum stops at the cap: 2147483640 plus 10 is stored as 2147483647.
void MatchStatistics::Add(SqlConnection& db, const std::string& playerId, const std::string& name, int64_t delta) {
    // Bounded like every statistic a client could once set: a 32-bit value.
    db.Prepare("INSERT INTO statistics(player_id, name, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(player_id, name) DO UPDATE SET value = CASE WHEN statistics.value + excluded.value > 2147483647 "
               "THEN 2147483647 ELSE statistics.value + excluded.value END")
        .Bind(playerId, name, delta)
        .Run();
}

void MatchStatistics::Set(SqlConnection& db, const std::string& playerId, const std::string& name, int64_t value) {
    db.Prepare("INSERT INTO statistics(player_id, name, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(player_id, name) DO UPDATE SET value = excluded.value")
        .Bind(playerId, name, value)
        .Run();
}

}  // namespace Kestrune::Server
