/*
 * Forwards each component update to AdNetwork::Tick, passing the frame's unscaled duration.
 */
#include "platform/AdNetworkHost.h"

#include "engine/core/Time.h"
#include "platform/AdNetwork.h"

namespace Kestrune::Platform {

void AdNetworkHost::Update() { AdNetwork::Tick(Engine::Time::UnscaledDeltaTime()); }

}  // namespace Kestrune::Platform
