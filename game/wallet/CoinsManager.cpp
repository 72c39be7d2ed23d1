#include "game/wallet/CoinsManager.h"

#include <limits>

#include "game/backend/PlayFabManager.h"

namespace Kestrune::Managers {

using PlayFab::PlayFabManager;

void CoinsManager::Add(int amount, bool sync) {
    const int credited = Clamp(amount);
    // Earnings only ever grow; they stop at the largest count the record holds instead of
    // wrapping round to a negative number. They go into the same write as the balance, and are
    // written on their own when the balance does not move (a full wallet), so none are lost.
    int& earnings = DataPersistence::SaveData::State().Player.TotalEarnings;
    earnings = static_cast<int>(std::min<long long>(static_cast<long long>(earnings) + credited,
                                                    std::numeric_limits<int>::max()));
    const int before = Get();
    ClampAndSave(static_cast<long long>(before) + amount);
    if (Get() == before && credited > 0) DataPersistence::SaveData::SaveLocal();
    // Money the server settles itself (sync false) sends nothing: not the credit, nor the
    // statistics, which the server counts with it.
    if (!sync) return;
    PlayFabManager::AddCoins(credited);
    // The answer is not awaited: a failure raises the sync-failed notification by itself.
    (void)PlayFabManager::UpdateStats();
}

void CoinsManager::Use(int amount, bool sync) {
    // Asked first, so the backend manager compares against the balance before this spend.
    if (sync) PlayFabManager::UseCoins(Clamp(amount));
    ClampAndSave(static_cast<long long>(Get()) - amount);
}

}  // namespace Kestrune::Managers
