/*
 * Turns the Facebook client's callbacks into awaitable tasks. InitAsync has to succeed before a
 * login, and GetProfileAsync is asked after one, when AuthenticationManager needs the player's
 * name and id. Failures come back as false or none, so callers test the result.
 */
#include "game/auth/FacebookSDKHelper.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Time.h"
#include "game/auth/adapters/ProviderCallback.h"
#include "game/services/Logger.h"
#include "platform/FacebookClient.h"

namespace Kestrune::Auth {

using Platform::FacebookClient;

Engine::Task<bool> FacebookSDKHelper::InitAsync() {
    if (FacebookClient::IsInitialized()) {
        FacebookClient::ActivateApp();
        co_return true;
    }
    auto done = co_await Adapters::AwaitProviderCallback<bool>("Facebook initialisation", [](auto callback) {
        FacebookClient::Init([callback] { callback(true); }, OnHideUnity);
    });
    // The callback carries no outcome and passes a fixed true, so the library itself is asked
    // whether it is ready.
    if (!done || !FacebookClient::IsInitialized()) co_return false;
    FacebookClient::ActivateApp();
    co_return true;
}

bool FacebookSDKHelper::IsInitialized() { return FacebookClient::IsInitialized(); }

void FacebookSDKHelper::OnHideUnity(bool isGameShown) { Engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

Engine::Task<std::optional<ProfileData>> FacebookSDKHelper::GetProfileAsync() {
    using Reply = std::pair<std::string, std::string>;
    auto reply = co_await Adapters::AwaitProviderCallback<Reply>("Facebook profile", [](auto callback) {
        FacebookClient::Graph("/me?fields=name,email",
                              [callback](const std::string& error, const std::string& raw) { callback({error, raw}); });
    });
    if (!reply) co_return std::nullopt;
    const auto& [error, raw] = *reply;
    if (!error.empty()) {
        Logger::LogError(error);
        co_return std::nullopt;
    }
    if (raw.empty()) co_return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is not an object; it ends
    // in the same branch as valid JSON of another kind, such as an array.
    auto json = nlohmann::json::parse(raw, nullptr, false);
    if (!json.is_object()) {
        Logger::LogError("The Facebook profile could not be read");
        co_return std::nullopt;
    }
    // A key that is absent or not a string gives an empty field: {"id":"7","name":null} yields id
    // "7" and an empty name and email.
    auto text = [&json](const char* key) {
        auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    co_return ProfileData{text("id"), text("name"), text("email")};
}

}  // namespace Kestrune::Auth
