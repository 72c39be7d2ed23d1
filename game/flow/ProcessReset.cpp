/*
 * Drops the session's state first, then resets the platform classes one by one.
 */
#include "game/flow/ProcessReset.h"

#include "game/session/Session.h"
#include "platform/AdNetwork.h"
#include "platform/FacebookClient.h"
#include "platform/PlayGamesPlatform.h"
#include "platform/ProviderEndpoint.h"
#include "platform/PushNotifications.h"

namespace Kestrune {

void ResetProcessState() {
    // This also lets go of the stores and backend GameStartup opened, if GameShutdown did not run.
    Session::Current().Clear();
    Platform::AdNetwork::Reset();
    Platform::ProviderEndpoint::Configure({});
    Platform::FacebookClient::Reset();
    Platform::PlayGamesPlatform::Reset();
    Platform::PushNotifications::Reset();
}

}  // namespace Kestrune
