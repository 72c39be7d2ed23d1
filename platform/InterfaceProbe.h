#pragma once

namespace Kestrune::Platform {

// Asks the system whether this device has a network: some interface other than loopback up and
// addressed (desktop), or the browser's navigator.onLine.
class InterfaceProbe {
public:
    static bool NonLoopbackUp();
};

}  // namespace Kestrune::Platform
