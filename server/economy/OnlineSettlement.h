#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/PlayerStore.h"
#include "server/SqlConnection.h"

namespace Kestrune::Server {

// The money of online matches, paid by the server alone: each person's entry fee when the match
// starts, and at its end the rewards by rank, the statistics and the win streak, in the one
// transaction that records the result. Calls run in the caller's write transaction; a refusal is
// an ApiError thrown before anything changed.
class OnlineSettlement {
public:
    static constexpr int64_t Fee = 100;
    static constexpr const char* Coins = "CN";

    struct Person {
        int Seat = 0;
        std::string PlayerId;
    };
    struct Outcome {
        std::string MatchId;
        std::vector<int> Ranking;    // seats, first to last
        std::vector<int> Rewards;    // coins by seat 0-3
        std::vector<int> Captures;   // pieces captured by seat 0-3
        std::string ResultJson;
    };

    explicit OnlineSettlement(const PlayerStore& players) : m_Players(players) {}

    // Records the match and takes every person's fee, all or none (InsufficientFunds names who).
    void Open(SqlConnection& db, const std::string& matchId, const std::vector<Person>& people,
              const std::string& settingsJson, int64_t nowMs) const;
    // Pays a match once: false (and nothing paid) when it was settled already.
    bool Settle(SqlConnection& db, const std::vector<Person>& people, const Outcome& outcome, int64_t nowMs) const;

    // The statistic a loss to `winnerSeat` counts in, for the player of `ownSeat`: the winner's
    // place in turn order as the player's own board shows it (own seat One).
    static std::string WinsStatisticFor(int ownSeat, int winnerSeat);

private:
    void PayPerson(SqlConnection& db, const Person& person, const Outcome& outcome) const;
    int64_t Statistic(SqlConnection& db, const std::string& playerId, const std::string& name) const;

    const PlayerStore& m_Players;
};

}  // namespace Kestrune::Server
