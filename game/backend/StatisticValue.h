#pragma once
#include <cstdint>
#include <string>

namespace Kestrune::PlayFab {

// One player statistic as the backend reports it.
struct StatisticValue {
    std::string StatisticName;
    int Value = 0;
    uint32_t Version = 0;

    bool operator==(const StatisticValue&) const = default;
};

}  // namespace Kestrune::PlayFab
