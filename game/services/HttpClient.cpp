#include "game/services/HttpClient.h"

#include <string>

#include "engine/net/HttpClient.h"
#include "game/common/Constants.h"

namespace Kestrune::Utility {

void HttpClient::Debug(const nlohmann::ordered_json& obj) {
    try {
        std::string url = Constants::SlackWebhookUrl();
        if (url.empty()) return;
        Engine::HttpRequest request;
        request.Method = "POST";
        request.Url = std::move(url);
        request.Headers.emplace_back("Content-Type", "application/json");
        // nlohmann writes UTF-8; invalid bytes in a message are replaced rather than losing the report.
        request.Body = obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        // The reply, good or bad, is of no interest: a report about a failed report could loop.
        Engine::HttpClient::Current().Send(std::move(request), [](const Engine::HttpResult&) {});
    } catch (...) {
    }
}

}  // namespace Kestrune::Utility
