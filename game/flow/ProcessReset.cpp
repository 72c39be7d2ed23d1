#include "game/flow/ProcessReset.h"

#include "game/backend/ClientApiTransport.h"
#include "game/match/GameManager.h"
#include "game/services/Utils.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"

namespace Kestrune {

void ResetProcessState() {
    GameManager::Reset();
    Ads::AdsManager::ResetForTesting();
    Platform::AdNetwork::Reset();
    PlayFab::ClientApiTransport::ForgetAllCredentials();
    Utils::ForceOffline(false);
    Utils::SetBackendIsLoopback(false);
}

}  // namespace Kestrune
