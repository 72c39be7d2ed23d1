/*
 * Keeps the login state and counters in one process-wide State and the access token in the
 * credential store. A login posts to the provider endpoint; the reply handler uncovers the game,
 * sorts the reply into silent, cancelled, token or error, and stores a token before reporting it.
 */
#include "platform/FacebookClient.h"

#include <nlohmann/json.hpp>

#include "engine/async/AsyncService.h"
#include "engine/prefs/CredentialStore.h"
#include "platform/ProviderEndpoint.h"

namespace Kestrune::Platform {
namespace {
struct State {
    bool initialized = false;
    int activations = 0;
    int prompts = 0;
    std::vector<std::string> permissions;
    FacebookClient::HideGame hideGame;
};
State& S() {
    static State state;
    return state;
}

// An empty token deletes the entry, which is how LogOut works, so "no entry" and "not logged in"
// mean the same to IsLoggedIn.
void StoreToken(const std::string& token) {
    auto& store = Engine::CredentialStore::Current();
    if (token.empty())
        store.Delete(FacebookClient::AccessTokenKey);
    else
        store.Set(FacebookClient::AccessTokenKey, token);
    store.Flush();
}

// Does nothing until Init has supplied a handler, and again after Reset.
void ShowGame(bool shown) {
    if (S().hideGame) S().hideGame(shown);
}
}  // namespace

void FacebookClient::Init(InitComplete onInitComplete, HideGame onHideGame) {
    S().hideGame = std::move(onHideGame);
    // Posted so that completion comes after Init returns; the flag is set first, so the callback
    // already sees IsInitialized as true.
    Engine::AsyncService::Get().Queue()->Post([done = std::move(onInitComplete)] {
        S().initialized = true;
        if (done) done();
    });
}

bool FacebookClient::IsInitialized() { return S().initialized; }

void FacebookClient::ActivateApp() { ++S().activations; }

int FacebookClient::ActivationCount() { return S().activations; }

bool FacebookClient::IsLoggedIn() { return !CurrentAccessToken().empty(); }

std::string FacebookClient::CurrentAccessToken() {
    return Engine::CredentialStore::Current().Get(AccessTokenKey).value_or("");
}

void FacebookClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                              std::function<void(const FacebookLoginResult&)> onResult) {
    // Recorded before the request, so they describe the prompt even if it is never answered.
    S().permissions = permissions;
    ++S().prompts;
    ShowGame(false);
    nlohmann::json body = {{"name", ProviderEndpoint::PromptName()}, {"prompt", true}, {"permissions", permissions}};
    ProviderEndpoint::Post("/provider/facebook/login", body, [onResult](const Engine::HttpResult& reply) {
        ShowGame(true);
        FacebookLoginResult result;
        // Parsing without exceptions turns a malformed body into a value that is not an object, so
        // it ends in the error branch, as a failed request does.
        auto json = reply.Ok && reply.Status == 200 ? nlohmann::json::parse(reply.Body, nullptr, false) : nlohmann::json();
        if (json.is_object() && json.value("silent", false)) return;  // the prompt never reports back
        if (json.is_object() && json.value("cancelled", false)) {
            result.Cancelled = true;
        } else if (json.is_object() && json.contains("access_token") && json["access_token"].is_string()) {
            result.AccessToken = json["access_token"].get<std::string>();
            // Stored before onResult runs, so the callback can call Graph at once.
            StoreToken(*result.AccessToken);
        } else {
            result.Error = ProviderEndpoint::ErrorOf(reply);
        }
        onResult(result);
    });
}

void FacebookClient::LogOut() { StoreToken({}); }

// The path is appended as given and must bring its own leading slash. On success the error is
// empty; on failure the raw text is.
void FacebookClient::Graph(const std::string& path,
                           std::function<void(const std::string& error, const std::string& raw)> onReply) {
    ProviderEndpoint::Get("/provider/facebook/graph" + path, CurrentAccessToken(),
                          [onReply](const Engine::HttpResult& reply) {
                              if (reply.Ok && reply.Status == 200)
                                  onReply({}, reply.Body);
                              else
                                  onReply(ProviderEndpoint::ErrorOf(reply), {});
                          });
}

const std::vector<std::string>& FacebookClient::LastPermissions() { return S().permissions; }

int FacebookClient::PromptCount() { return S().prompts; }

void FacebookClient::Reset() { S() = State{}; }

}  // namespace Kestrune::Platform
