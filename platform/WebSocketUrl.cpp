/*
 * Splits a plain ws address into host, port and path, and returns nullopt when the scheme, port or
 * host does not fit. The text after the scheme is cut at its first slash, and the part before that
 * at its last colon.
 */
#include "platform/WebSocketUrl.h"

#include <algorithm>
#include <cctype>

namespace Kestrune::Platform {

namespace {

bool AllDigits(const std::string& text) {
    // Five digits at most keep the std::stoi calls in Parse from overflowing and throwing.
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

std::optional<WebSocketUrl> WebSocketUrl::Parse(const std::string& url) {
    const std::string scheme = "ws://";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    WebSocketUrl out;
    if (slash != std::string::npos) out.Path = rest.substr(slash);
    const size_t colon = authority.rfind(':');
    // A bracket after the last colon means the colon sits inside an IPv6 literal: [::1] keeps port
    // 80, while [::1]:9000 gives 9000.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        out.Port = authority.substr(colon + 1);
        out.Host = authority.substr(0, colon);
        if (!AllDigits(out.Port) || std::stoi(out.Port) == 0 || std::stoi(out.Port) > 65535) return std::nullopt;
    } else {
        out.Host = authority;
    }
    if (out.Host.size() > 2 && out.Host.front() == '[' && out.Host.back() == ']')
        out.Host = out.Host.substr(1, out.Host.size() - 2);
    if (out.Host.empty() || out.Host.find_first_of(" @/") != std::string::npos) return std::nullopt;
    return out;
}

}  // namespace Kestrune::Platform
