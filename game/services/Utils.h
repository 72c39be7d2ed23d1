#pragma once
#include <string>

namespace Kestrune {

// Device utilities: network reachability and the device identifier.
class Utils {
public:
    // True unless the device reports no network at all. The desktop stand-in counts any
    // non-loopback interface that is up, and a backend on this machine as reachable.
    static bool IsInternetReachable();
    // The per-install device identifier; empty where the platform gives none.
    static std::string GetDeviceId();
    // The first 12 hex digits of the id's SHA-256: tells reports of one device apart without
    // giving away the id, which is a guest's only secret. Empty without an id.
    static std::string GetDeviceIdDigest();

    // Set by the application from its backend address (a local backend needs no network).
    static void SetBackendIsLoopback(bool loopback);
    // --offline and tests: report no network whatever the interfaces say.
    static void ForceOffline(bool offline);
};

}  // namespace Kestrune
