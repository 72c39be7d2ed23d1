/*
 * Decides the backend address and points the client at it. Connect takes the given address, then
 * the build's, and starts the local backend only when both are empty; either way Configure passes
 * the result to the transport, the provider endpoint, the error report route and the network
 * check. The URL helpers work on plain text, and one host extractor serves both the validity check
 * and the loopback check.
 */
#include "game/backend/BackendConfig.h"

#include <stdexcept>

#include "BuildSettings.h"
#include "game/backend/ClientApiTransport.h"
#include "game/services/Utils.h"
#include "platform/ErrorReportRoute.h"
#include "platform/ProviderEndpoint.h"

namespace Kestrune::PlayFab {

namespace {

// The host part of http(s)://[user@]HOST[:PORT][/...], brackets kept off an IPv6 host.
std::string HostOf(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    std::string rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        auto close = rest.find(']');
        return close == std::string::npos ? std::string() : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find(':'));
}

// 127.a.b.c written out in full: a name that merely starts with "127." is someone's host.
bool IsLoopbackAddress(const std::string& host) {
    int parts = 0;
    size_t start = 0;
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string::npos) end = host.size();
        const std::string part = host.substr(start, end - start);
        // At most three digits reach stoi, so it can neither throw nor overflow.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (std::stoi(part) > 255 || (parts == 0 && part != "127")) return false;
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

}  // namespace

bool BackendConfig::IsValidUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || HostOf(url).empty()) return false;
    // `unsigned char` keeps bytes of 0x80 and above from turning negative and failing the `<= ' '`
    // test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool BackendConfig::IsLoopbackUrl(const std::string& url) {
    const std::string host = HostOf(url);
    return host == "localhost" || host == "::1" || IsLoopbackAddress(host);
}

void BackendConfig::Configure(const std::string& url, const std::string& titleId) {
    ClientApiTransport::Configure(url, titleId);
    // The provider stand-ins sign in at the same backend's provider simulator.
    Platform::ProviderEndpoint::Configure(url);
    Platform::ErrorReportRoute::SetBackend(url);
    Utils::SetBackendIsLoopback(IsLoopbackUrl(url));
}

std::unique_ptr<HostedBackend> BackendConfig::Connect(const std::filesystem::path& dataDir, const std::string& backendUrl,
                                                      const std::string& titleId, const LocalBackendStarter& startLocal) {
    const std::string title = titleId.empty() ? std::string(BuildSettings::TitleId) : titleId;
    const std::string url = backendUrl.empty() ? std::string(BuildSettings::BackendUrl) : backendUrl;
    if (!url.empty()) {
        // Checked before Configure, so a refused address leaves the current settings as they were.
        if (!IsValidUrl(url))
            throw std::invalid_argument("the backend address must be http://HOST[:PORT] or https://HOST[:PORT], got \"" +
                                        url + "\"");
        Configure(url, title);
        return nullptr;
    }
    if (!startLocal) throw std::runtime_error("no backend address is set and this program has no local backend");
    auto local = startLocal(dataDir);
    Configure(local->Url(), title);
    return local;
}

}  // namespace Kestrune::PlayFab
