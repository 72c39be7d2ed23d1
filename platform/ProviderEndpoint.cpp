/*
 * Builds requests to the configured provider address and turns failed replies into readable text.
 * Post and Get share Send, which applies the common timeout and attaches the network service
 * before handing the request over. The base address is process-wide and is read when a request is
 * built, so Configure affects later requests only.
 */
#include "platform/ProviderEndpoint.h"

#include "engine/net/HttpClient.h"
#include "engine/net/NetService.h"
#include "platform/DeviceInfo.h"

namespace Kestrune::Platform {
namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other files.
std::string& Base() {
    static std::string base;
    return base;
}

void Send(Engine::HttpRequest request, ProviderEndpoint::Reply onReply) {
    request.TimeoutSeconds = ProviderEndpoint::TimeoutSeconds;
    Engine::NetService::Attach();  // the running engine moves the reply along
    Engine::HttpClient::Current().Send(std::move(request), std::move(onReply));
}
}  // namespace

void ProviderEndpoint::Configure(const std::string& baseUrl) { Base() = baseUrl; }

const std::string& ProviderEndpoint::BaseUrl() { return Base(); }

void ProviderEndpoint::Post(const std::string& path, const nlohmann::json& body, Reply onReply) {
    Engine::HttpRequest request;
    // Get leaves this field at the request type's default.
    request.Method = "POST";
    // Without an address the client refuses the request and calls back in a later frame.
    request.Url = Base().empty() ? std::string() : Base() + path;
    request.Headers = {{"Content-Type", "application/json"}};
    request.Body = body.dump();
    Send(std::move(request), std::move(onReply));
}

void ProviderEndpoint::Get(const std::string& path, const std::string& bearer, Reply onReply) {
    Engine::HttpRequest request;
    request.Url = Base().empty() ? std::string() : Base() + path;
    // An empty bearer sends no Authorization header at all.
    if (!bearer.empty()) request.Headers = {{"Authorization", "Bearer " + bearer}};
    Send(std::move(request), std::move(onReply));
}

std::string ProviderEndpoint::PromptName() {
    std::string name = DeviceInfo::DeviceName();
    if (name.empty() || name == "<unknown>") return "Player";
    // At most 64 bytes are kept; shorter names pass unchanged.
    return name.substr(0, 64);
}

// Picks the most specific text there is: the transport's error, then error.message from the JSON
// body, then the status, as in "the provider answered 503".
std::string ProviderEndpoint::ErrorOf(const Engine::HttpResult& result) {
    if (!result.Ok) return result.Error.empty() ? "the provider could not be reached" : result.Error;
    auto body = nlohmann::json::parse(result.Body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const auto& error = body["error"];
        if (error.contains("message") && error["message"].is_string()) return error["message"].get<std::string>();
    }
    return "the provider answered " + std::to_string(result.Status);
}

}  // namespace Kestrune::Platform
