#include "platform/ErrorReportRoute.h"

namespace Kestrune::Platform {
namespace {
std::string& Backend() {
    static std::string url;
    return url;
}
}  // namespace

void ErrorReportRoute::SetBackend(const std::string& baseUrl) {
    Backend() = baseUrl;
    while (!Backend().empty() && Backend().back() == '/') Backend().pop_back();
}

// The page was built without the webhook's address: the backend holds it.
std::string ErrorReportRoute::Address(const std::string&) {
    return Backend().empty() ? std::string() : Backend() + BackendPath;
}

}  // namespace Kestrune::Platform
