#pragma once
#include <utility>
#include <vector>

#include "rules/Enums.h"

namespace Kestrune::Rules {

class MatchState;

// The coins each rank of a finished match earns: the rank's share times the seats that played.
class RewardTable {
public:
    // 100, 50, 25, 10 for ranks 1-4; 0 otherwise.
    static int ForRank(int rank);
    static int For(int rank, int seats) { return seats * ForRank(rank); }
    // Every seat of a finished match by rank, with its reward.
    static std::vector<std::pair<PlayerId, int>> Of(const MatchState& match);
};

}  // namespace Kestrune::Rules
