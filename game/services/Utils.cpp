#include "game/services/Utils.h"

#include "game/session/Session.h"
#include "platform/DeviceId.h"
#include "platform/NetworkState.h"

namespace Kestrune {
namespace {
// The session's switches: the backend is on this machine, or the session plays offline.
struct Reachability {
    bool BackendIsLoopback = false;
    bool ForcedOffline = false;
};

Reachability& State() { return Session::Current().Get<Reachability>(); }
}  // namespace

bool Utils::IsInternetReachable() {
    if (State().ForcedOffline) return false;
    if (State().BackendIsLoopback) return true;
    return Platform::NetworkState::HasNonLoopbackInterfaceUpCached();
}

std::string Utils::GetDeviceId() { return Platform::DeviceId::Get(); }

void Utils::SetBackendIsLoopback(bool loopback) { State().BackendIsLoopback = loopback; }

void Utils::ForceOffline(bool offline) { State().ForcedOffline = offline; }

}  // namespace Kestrune
