#pragma once
#include <string_view>

namespace Kestrune::Platform {

// The device's network reachability as the desktop stand-in sees it.
class NetworkState {
public:
    // True when some interface other than loopback is up and has an address.
    static bool HasNonLoopbackInterfaceUp();
    // The same, asked of the system at most once a second: screens poll it every frame and
    // one probe costs tens of microseconds.
    static bool HasNonLoopbackInterfaceUpCached();
    // True when the host of an "http(s)://host[:port]/..." address is this machine.
    static bool IsLoopbackAddress(std::string_view url);
};

}  // namespace Kestrune::Platform
