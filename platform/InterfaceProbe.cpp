/*
 * Walks the system's interface list until an entry other than loopback is up, running and has an
 * IPv4 or IPv6 address; builds without getifaddrs report true.
 */
#include "platform/InterfaceProbe.h"

#if defined(__linux__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define KESTRUNE_HAS_IFADDRS 1
#endif

namespace Kestrune::Platform {

bool InterfaceProbe::NonLoopbackUp() {
#if defined(KESTRUNE_HAS_IFADDRS)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, so this test must come
        // before the family is read.
        if (!it->ifa_addr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
#else
    return true;  // no way to ask here; assume the platform has a network
#endif
}

}  // namespace Kestrune::Platform
