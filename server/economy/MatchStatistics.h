#pragma once
#include <cstdint>
#include <string>

#include "server/SqlConnection.h"
#include "server/economy/MatchOutcome.h"

namespace Kestrune::Server {

// Counts a settled match in the player's statistics, as the game counts it on the device:
// TotalGames, the winner's counter (GameWins or Player2Wins..Player4Wins), WinStreak (one more,
// or 0), PawnCaptures by seat One, and TotalEarnings by the reward paid.
class MatchStatistics {
public:
    static void Count(SqlConnection& db, const std::string& playerId, const MatchOutcome& outcome, int64_t paid);
    // TotalEarnings of coins credited outside a match (a rewarded advertisement).
    static void Earn(SqlConnection& db, const std::string& playerId, int64_t coins) { Add(db, playerId, "TotalEarnings", coins); }

private:
    static void Add(SqlConnection& db, const std::string& playerId, const std::string& name, int64_t delta);
    static void Set(SqlConnection& db, const std::string& playerId, const std::string& name, int64_t value);
};

}  // namespace Kestrune::Server
