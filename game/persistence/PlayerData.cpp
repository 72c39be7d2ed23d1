#include "game/persistence/PlayerData.h"

#include <cmath>

#include "game/common/Constants.h"

namespace Kestrune::DataPersistence {

PlayerData::PlayerData() : Name(Constants::DefaultPlayerName()) {}

int PlayerData::WinPercentage() const {
    if (TotalGames == 0) return 0;
    const double percent = static_cast<double>(GameWins) / TotalGames * 100.0;
    // nearbyint rounds halves to even in the default rounding mode, which we do not change.
    return static_cast<int>(std::nearbyint(percent));
}

}  // namespace Kestrune::DataPersistence
