/*
 * Decides reachability from two switches and the platform's cached interface state, and shortens
 * the device id to a digest. The setters write the same per-session state that IsInternetReachable
 * reads, so a new or cleared session starts with both switches off.
 */
#include "game/services/Utils.h"

#include <openssl/evp.h>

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
    // Tested first, so forcing offline wins even with a loopback backend.
    if (State().ForcedOffline) return false;
    if (State().BackendIsLoopback) return true;
    return Platform::NetworkState::HasNonLoopbackInterfaceUpCached();
}

std::string Utils::GetDeviceId() { return Platform::DeviceId::Get(); }

std::string Utils::GetDeviceIdDigest() {
    const std::string id = GetDeviceId();
    if (id.empty()) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(id.data(), id.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string text;
    // Six bytes at two digits each give the 12 characters: a byte 0xA7 adds "a7".
    for (unsigned int i = 0; i < 6 && i < size; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

void Utils::SetBackendIsLoopback(bool loopback) { State().BackendIsLoopback = loopback; }

void Utils::ForceOffline(bool offline) { State().ForcedOffline = offline; }

}  // namespace Kestrune
