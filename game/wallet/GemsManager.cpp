/*
 * Changes the stored gem balance within its range and, when asked to sync, passes the clamped
 * amount to the backend.
 */
#include "game/wallet/GemsManager.h"

#include "game/backend/PlayFabManager.h"

namespace Kestrune::Managers {

using PlayFab::PlayFabManager;

void GemsManager::Add(int amount, bool sync) {
    ClampAndSave(static_cast<long long>(Get()) + amount);
    if (sync) PlayFabManager::AddGems(Clamp(amount));
}

void GemsManager::Use(int amount, bool sync) {
    // Called before the local balance drops, as with coins.
    if (sync) PlayFabManager::UseGems(Clamp(amount));
    ClampAndSave(static_cast<long long>(Get()) - amount);
}

}  // namespace Kestrune::Managers
