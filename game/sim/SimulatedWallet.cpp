/*
 * Adds coins to the save record's balance and lifetime earnings, then saves locally; a record must
 * exist.
 */
#include "game/sim/SimulatedWallet.h"

#include <algorithm>
#include <limits>

#include "game/persistence/SaveData.h"
#include "game/wallet/CoinsManager.h"

namespace Kestrune {

void SimulatedWallet::Credit(int amount) {
    using Managers::CoinsManager;
    auto& state = DataPersistence::SaveData::State();
    const int credited = CoinsManager::Clamp(amount);
    int& earnings = state.Player.TotalEarnings;
    // The sum is made in long long, so it stops at the int maximum instead of overflowing.
    earnings = static_cast<int>(
        std::min<long long>(static_cast<long long>(earnings) + credited, std::numeric_limits<int>::max()));
    state.Currency.Coins = CoinsManager::Clamp(static_cast<long long>(state.Currency.Coins) + amount);
    DataPersistence::SaveData::SaveLocal();
}

}  // namespace Kestrune
