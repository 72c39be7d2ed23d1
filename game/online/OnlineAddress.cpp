/*
 * Gives the configured address kept in the session, or derives one from the backend's base URL on
 * each call while none is set. Configuring an empty string therefore returns to the derived
 * address.
 */
#include "game/online/OnlineAddress.h"

#include <cctype>

#include "game/backend/ClientApiTransport.h"
#include "game/session/Session.h"

namespace Kestrune::OnlinePlay {

namespace {
struct Configured {
    std::string Url;
};
}  // namespace

std::string OnlineAddress::Current() {
    const std::string& set = Session::Current().Get<Configured>().Url;
    return set.empty() ? FromBackend(PlayFab::ClientApiTransport::BaseUrl()) : set;
}

void OnlineAddress::Configure(std::string url) { Session::Current().Get<Configured>().Url = std::move(url); }

std::string OnlineAddress::FromBackend(const std::string& httpBase) {
    const bool secure = httpBase.rfind("https://", 0) == 0;
    if (!secure && httpBase.rfind("http://", 0) != 0) return "";
    const std::string scheme = secure ? "wss://" : "ws://";
    const int defaultPort = secure ? 443 : 80;
    std::string rest = httpBase.substr(secure ? 8 : 7);
    rest = rest.substr(0, rest.find('/'));
    const size_t colon = rest.rfind(':');
    // A ']' after the last colon means that colon belongs to a bracketed IPv6 host such as "[::1]"
    // and starts no port.
    const bool hasPort = colon != std::string::npos && rest.find(']', colon) == std::string::npos;
    std::string host = hasPort ? rest.substr(0, colon) : rest;
    int port = defaultPort;
    if (hasPort) {
        const std::string digits = rest.substr(colon + 1);
        // At most five digits, so std::stoi below cannot overflow.
        if (digits.empty() || digits.size() > 5) return "";
        for (char c : digits)
            if (!std::isdigit(static_cast<unsigned char>(c))) return "";
        port = std::stoi(digits);
    }
    if (host.empty() || port <= 0 || port >= 65535) return "";
    return scheme + host + ":" + std::to_string(port + 1) + "/online";
}

}  // namespace Kestrune::OnlinePlay
