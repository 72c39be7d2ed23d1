#include "game/services/HttpClient.h"

#include <string>

#include "game/common/Constants.h"

namespace Kestrune::Utility {

void HttpClient::Debug(const nlohmann::ordered_json& obj) {
    try {
        const std::string url = Constants::SlackWebhookUrl();
        if (url.empty()) return;
        // Invalid UTF-8 in a message is replaced rather than dropping the report.
        const std::string body = obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        (void)body;  // sent through the engine's HTTP client once it is in
    } catch (...) {
    }
}

}  // namespace Kestrune::Utility
