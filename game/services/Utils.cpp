/*
 * Answers whether the network can be used, from two atomic overrides and the platform's cached
 * state, and hands out the device id.
 */
#include "game/services/Utils.h"

#include <atomic>

#include "platform/DeviceId.h"
#include "platform/NetworkState.h"

namespace Kestrune {
namespace {
std::atomic<bool> s_BackendIsLoopback{false};
std::atomic<bool> s_ForcedOffline{false};
}  // namespace

bool Utils::IsInternetReachable() {
    // Tested first, so forced offline wins even when the backend is on loopback.
    if (s_ForcedOffline.load()) return false;
    if (s_BackendIsLoopback.load()) return true;
    return Platform::NetworkState::HasNonLoopbackInterfaceUpCached();
}

std::string Utils::GetDeviceId() { return Platform::DeviceId::Get(); }

void Utils::SetBackendIsLoopback(bool loopback) { s_BackendIsLoopback.store(loopback); }

void Utils::ForceOffline(bool offline) { s_ForcedOffline.store(offline); }

}  // namespace Kestrune
