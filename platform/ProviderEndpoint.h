#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/HttpResult.h"

namespace Kestrune::Platform {

// Where the sign-in providers' stand-ins reach the provider simulator of the local backend,
// and the one way they send to it. Main thread only.
class ProviderEndpoint {
public:
    using Reply = std::function<void(const Engine::HttpResult&)>;

    // The backend address ("http://127.0.0.1:PORT"); empty: no provider can be reached.
    static void Configure(const std::string& baseUrl);
    static const std::string& BaseUrl();

    // `onReply` runs once, in a later frame; without an address it gets a failed result.
    static void Post(const std::string& path, const nlohmann::json& body, Reply onReply);
    static void Get(const std::string& path, const std::string& bearer, Reply onReply);

    // The account name the stand-in prompts sign in with: the device's name, or "Player".
    static std::string PromptName();
    // The error text of a reply that is not a success: the simulator's message, or the
    // transport's reason.
    static std::string ErrorOf(const Engine::HttpResult& result);

    static constexpr double TimeoutSeconds = 15;
};

}  // namespace Kestrune::Platform
