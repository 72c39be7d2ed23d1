/*
 * Pays a match out by walking its ranking from rank 1 and scaling each share by the seat count:
 * with four seats the winner gets 4 * 100 = 400.
 */
#include "rules/RewardTable.h"

#include "rules/MatchState.h"

namespace Kestrune::Rules {

int RewardTable::ForRank(int rank) {
    switch (rank) {
        case 1: return 100;
        case 2: return 50;
        case 3: return 25;
        case 4: return 10;
        default: return 0;
    }
}

std::vector<std::pair<PlayerId, int>> RewardTable::Of(const MatchState& match) {
    std::vector<std::pair<PlayerId, int>> out;
    const int seats = static_cast<int>(match.Seats.size());
    int rank = 0;
    for (PlayerId id : match.Ranking()) out.emplace_back(id, For(++rank, seats));
    return out;
}

}  // namespace Kestrune::Rules
