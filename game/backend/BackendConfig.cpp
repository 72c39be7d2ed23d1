#include "game/backend/BackendConfig.h"

#include <stdexcept>

#include "BuildSettings.h"
#include "game/backend/ClientApiTransport.h"
#include "game/services/Utils.h"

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

}  // namespace

bool BackendConfig::IsValidUrl(const std::string& url) {
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || HostOf(url).empty()) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

bool BackendConfig::IsLoopbackUrl(const std::string& url) {
    const std::string host = HostOf(url);
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

void BackendConfig::Configure(const std::string& url, const std::string& titleId) {
    ClientApiTransport::Configure(url, titleId);
    Utils::SetBackendIsLoopback(IsLoopbackUrl(url));
}

std::unique_ptr<LocalBackend> BackendConfig::Connect(const std::filesystem::path& dataDir,
                                                     const std::string& backendUrl, const std::string& titleId) {
    const std::string title = titleId.empty() ? std::string(BuildSettings::TitleId) : titleId;
    const std::string url = backendUrl.empty() ? std::string(BuildSettings::BackendUrl) : backendUrl;
    if (!url.empty()) {
        if (!IsValidUrl(url))
            throw std::invalid_argument("the backend address must be http://HOST[:PORT] or https://HOST[:PORT], got \"" +
                                        url + "\"");
        Configure(url, title);
        return nullptr;
    }
    auto local = std::make_unique<LocalBackend>(dataDir);
    Configure(local->Url(), title);
    return local;
}

}  // namespace Kestrune::PlayFab
