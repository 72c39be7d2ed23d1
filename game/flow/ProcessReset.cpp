/*
 * Clears state that outlives a match by calling the reset of each service that holds it. A new
 * service with process-wide state needs its own call here. The stores and backend opened by
 * GameStartup are not released here; GameShutdown does that.
 */
#include "game/flow/ProcessReset.h"

#include "game/auth/AuthenticationManager.h"
#include "game/backend/ClientApiTransport.h"
#include "game/match/GameManager.h"
#include "game/match/MatchResume.h"
#include "game/services/Utils.h"
#include "game/services/ads/AdsManager.h"
#include "platform/AdNetwork.h"
#include "platform/FacebookClient.h"
#include "platform/PlayGamesPlatform.h"
#include "platform/ProviderEndpoint.h"
#include "platform/PushNotifications.h"

namespace Kestrune {

void ResetProcessState() {
    GameManager::ResetAll();
    (void)MatchResume::Take();  // a match chosen for resuming and never loaded
    Ads::AdsManager::ResetForTesting();
    Platform::AdNetwork::Reset();
    PlayFab::ClientApiTransport::ForgetAllCredentials();
    Platform::ProviderEndpoint::Configure({});
    Auth::AuthenticationManager::ResetForTesting();
    Platform::FacebookClient::Reset();
    Platform::PlayGamesPlatform::Reset();
    Platform::PushNotifications::Reset();
    // GameStartup may have forced offline play, by option or after a backend that did not start;
    // the next session must not inherit that.
    Utils::ForceOffline(false);
    Utils::SetBackendIsLoopback(false);
}

}  // namespace Kestrune
