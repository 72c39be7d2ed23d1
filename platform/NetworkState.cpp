/*
 * Answers whether the machine has a usable network interface and whether a URL points back at the
 * machine itself. The interface probe walks the system's list, and the cached form wraps it with a
 * mutex and a timestamp. The URL check works on the text alone and resolves no names.
 */
#include "platform/NetworkState.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>

#if defined(__linux__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define KESTRUNE_HAS_IFADDRS 1
#endif

namespace Kestrune::Platform {

bool NetworkState::HasNonLoopbackInterfaceUp() {
#if defined(KESTRUNE_HAS_IFADDRS)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* it = list; it && !up; it = it->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would then
        // dereference null.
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

bool NetworkState::HasNonLoopbackInterfaceUpCached() {
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static Clock::time_point checkedAt;
    static bool up = false;
    // Held during the probe as well, so threads arriving together wait and share one result.
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    // The default time point marks the first call. After a probe at 10.0 s, a call at 10.4 s gets
    // the stored answer and one at 11.0 s probes again.
    if (checkedAt == Clock::time_point{} || now - checkedAt >= std::chrono::seconds(1)) {
        up = HasNonLoopbackInterfaceUp();
        checkedAt = now;
    }
    return up;
}

bool NetworkState::IsLoopbackAddress(std::string_view url) {
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    std::string host;
    if (!url.empty() && url.front() == '[') {
        const auto close = url.find(']');
        if (close == std::string_view::npos) return false;
        // An IPv6 host has colons of its own, so the brackets mark its end, not the first colon.
        host = std::string(url.substr(1, close - 1));
    } else {
        host = std::string(url.substr(0, url.find(':')));
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host == "::1") return true;
    // Any 127.x.y.z written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // "127.0.1" fails with two dots, and "127.0.0." fails on its trailing one.
    return dots == 3 && host.back() != '.';
}

}  // namespace Kestrune::Platform
