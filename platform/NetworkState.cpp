/*
 * Answers whether the device has a live network interface and whether a URL points at this
 * machine. The first answer comes from InterfaceProbe, directly or through a cache that all
 * threads share under one mutex. The second is judged from the URL's text alone, without a name
 * lookup.
 */
#include "platform/NetworkState.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>

#include "platform/InterfaceProbe.h"

namespace Kestrune::Platform {

bool NetworkState::HasNonLoopbackInterfaceUp() { return InterfaceProbe::NonLoopbackUp(); }

bool NetworkState::HasNonLoopbackInterfaceUpCached() {
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static Clock::time_point checkedAt;
    static bool up = false;
    std::lock_guard lock(mutex);
    const auto now = Clock::now();
    // A default checkedAt means no probe has run yet, so the first call always asks the system.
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
    return dots == 3 && host.back() != '.';
}

}  // namespace Kestrune::Platform
