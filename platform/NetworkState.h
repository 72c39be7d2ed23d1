#pragma once
#include <string_view>

namespace Kestrune::Platform {

// The device's network reachability as the desktop stand-in sees it.
class NetworkState {
public:
    // True when some interface other than loopback is up and has an address.
    static bool HasNonLoopbackInterfaceUp();
    // True when the host of an "http(s)://host[:port]/..." address is this machine.
    static bool IsLoopbackAddress(std::string_view url);
};

}  // namespace Kestrune::Platform
