#include "platform/ErrorReportRoute.h"

namespace Kestrune::Platform {

// A native game knows the webhook itself; its backend is not asked to forward anything.
void ErrorReportRoute::SetBackend(const std::string&) {}

std::string ErrorReportRoute::Address(const std::string& webhookUrl) { return webhookUrl; }

}  // namespace Kestrune::Platform
