#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/SqlConnection.h"
#include "server/economy/Economy.h"

namespace Kestrune::Server {

// The money of online matches, paid by the server alone, through the economy's one ledger:
// each person's entry fee when the match starts (Economy::OpenSeat), and at its end the reward
// by rank, the statistics and the win streak (Economy::PaySeat), in the one transaction that
// records the match's result. Calls run in the caller's write transaction; a refusal is thrown
// before anything changed.
class OnlineSettlement {
public:
    struct Person {
        int Seat = 0;
        std::string PlayerId;
    };
    struct Outcome {
        std::string MatchId;
        std::vector<int> Ranking;   // seats, first to last
        std::vector<int> Rewards;   // coins by seat 0-3
        std::vector<int> Captures;  // pieces captured by seat 0-3
        std::string ResultJson;
    };

    explicit OnlineSettlement(const Economy& economy) : m_Economy(economy) {}

    int64_t Fee() const { return m_Economy.Settings().EntryFee; }
    // Records the match and takes every person's fee, all or none.
    void Open(SqlConnection& db, const std::string& matchId, const std::vector<Person>& people,
              const std::string& settingsJson, int64_t nowMs) const;
    // Pays a match once: false (and nothing paid) when it was settled already.
    bool Settle(SqlConnection& db, const std::vector<Person>& people, const Outcome& outcome, int64_t nowMs) const;

    // The winner as the player of `ownSeat` sees the board (its own seat One): the winner's
    // place in turn order from it, which names the PlayerNWins statistic a loss counts in.
    static Rules::PlayerId WinnerAsSeenFrom(int ownSeat, int winnerSeat);
    // The economy's ledger id of one seat of a match.
    static std::string SeatId(const std::string& matchId, int seat) { return matchId + ":" + std::to_string(seat); }

private:
    const Economy& m_Economy;
};

}  // namespace Kestrune::Server
