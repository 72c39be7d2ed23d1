/*
 * Simulates a sign-in provider: a remembered player in the credential store allows silent sign-in,
 * and a prompt request to the provider endpoint creates that record. Activate must come before
 * either kind of authentication can succeed. A successful prompt stores the player, sets the
 * authenticated flag and keeps the server code that came with it. RequestServerSideAccess hands
 * out that kept code first and asks the endpoint for a new one after that. The process state sits
 * in one static object, while the player record lives in the store.
 */
#include "platform/PlayGamesPlatform.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/async/AsyncService.h"
#include "engine/prefs/CredentialStore.h"
#include "platform/ProviderEndpoint.h"

namespace Kestrune::Platform {
namespace {
struct Player {
    std::string id;
    std::string name;
};

struct State {
    bool activated = false;
    int activations = 0;
    bool authenticated = false;
    int prompts = 0;
    // Empty means no unused code is left.
    std::string freshCode;  // the code the prompt's sign-in came with, handed out once
};
State& S() {
    static State state;
    return state;
}

// Reads the player back from the credential store. A missing entry, broken JSON or an absent or
// empty id all count as no player; a missing name is accepted and becomes empty.
std::optional<Player> Remembered() {
    auto text = Engine::CredentialStore::Current().Get(PlayGamesPlatform::RememberedPlayerKey);
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value, which the is_object test below turns
    // away.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("id") || !json["id"].is_string() || json["id"].get<std::string>().empty())
        return std::nullopt;
    return Player{json["id"].get<std::string>(), json.value("name", std::string())};
}

void Remember(const Player& player) {
    auto& store = Engine::CredentialStore::Current();
    store.Set(PlayGamesPlatform::RememberedPlayerKey, nlohmann::json{{"id", player.id}, {"name", player.name}}.dump());
    // Flushed at once so the entry does not wait for some later save.
    store.Flush();
}

// Defers a callback through the async queue, so callers never see it run inside their own call.
void Later(std::function<void()> fn) { Engine::AsyncService::Get().Queue()->Post(std::move(fn)); }

// Extracts the server code from a login reply, or returns an empty string when the transport,
// status, JSON or field is not as expected. The player is written only when a code field is
// present, and its id may still be empty, so the caller checks it.
std::string CodeOf(const Engine::HttpResult& reply, Player* player) {
    if (!reply.Ok || reply.Status != 200) return {};
    auto json = nlohmann::json::parse(reply.Body, nullptr, false);
    if (!json.is_object() || !json.contains("server_auth_code") || !json["server_auth_code"].is_string()) return {};
    if (player) *player = Player{json.value("id", std::string()), json.value("name", std::string())};
    return json["server_auth_code"].get<std::string>();
}
}  // namespace

void PlayGamesPlatform::Activate() {
    S().activated = true;
    ++S().activations;
}

bool PlayGamesPlatform::IsActivated() { return S().activated; }

int PlayGamesPlatform::ActivationCount() { return S().activations; }

void PlayGamesPlatform::Authenticate(std::function<void(SignInStatus)> onStatus) {
    // Decided at the time of the call: an Activate that follows before the callback runs does not
    // change the outcome.
    const bool known = S().activated && Remembered().has_value();
    Later([known, onStatus] {
        // The flag changes just before the callback, so IsAuthenticated stays as it was until
        // then. A Canceled result leaves an earlier sign-in in place.
        if (known) S().authenticated = true;
        onStatus(known ? SignInStatus::Success : SignInStatus::Canceled);
    });
}

void PlayGamesPlatform::ManuallyAuthenticate(std::function<void(SignInStatus)> onStatus) {
    if (!S().activated) {
        Later([onStatus] { onStatus(SignInStatus::InternalError); });
        return;
    }
    ++S().prompts;
    nlohmann::json body = {{"name", ProviderEndpoint::PromptName()}, {"prompt", true}};
    ProviderEndpoint::Post("/provider/google/login", body, [onStatus](const Engine::HttpResult& reply) {
        // A failed reply becomes null JSON, skips both flag checks and ends as InternalError
        // through the empty code.
        auto json = reply.Ok && reply.Status == 200 ? nlohmann::json::parse(reply.Body, nullptr, false) : nlohmann::json();
        if (json.is_object() && json.value("silent", false)) return;  // the prompt never reports back
        if (json.is_object() && json.value("cancelled", false)) return onStatus(SignInStatus::Canceled);
        Player player;
        std::string code = CodeOf(reply, &player);
        // Both parts are required: without an id, Remembered would reject the stored entry.
        if (code.empty() || player.id.empty()) return onStatus(SignInStatus::InternalError);
        Remember(player);
        S().authenticated = true;
        S().freshCode = code;
        onStatus(SignInStatus::Success);
    });
}

// The store is consulted on each call, so losing the remembered player ends the sign-in even while
// the flag is set.
bool PlayGamesPlatform::IsAuthenticated() { return S().authenticated && Remembered().has_value(); }

bool PlayGamesPlatform::LocalUserAuthenticated() { return IsAuthenticated(); }

void PlayGamesPlatform::RequestServerSideAccess(bool /*forceRefreshToken: every code is new here*/,
                                                std::function<void(std::string code)> onCode) {
    auto player = Remembered();
    if (!IsAuthenticated() || !player) {
        Later([onCode] { onCode({}); });
        return;
    }
    if (!S().freshCode.empty()) {
        // The exchange clears the code before it is delivered, so a second request goes to the
        // provider instead of repeating it.
        std::string code = std::exchange(S().freshCode, {});
        Later([onCode, code] { onCode(code); });
        return;
    }
    // No player is passed to CodeOf, so this reply cannot replace the remembered one.
    ProviderEndpoint::Post("/provider/google/login", {{"name", player->name}},
                           [onCode](const Engine::HttpResult& reply) { onCode(CodeOf(reply, nullptr)); });
}

std::string PlayGamesPlatform::PlayerId() {
    auto player = IsAuthenticated() ? Remembered() : std::nullopt;
    return player ? player->id : std::string();
}

std::string PlayGamesPlatform::PlayerDisplayName() {
    auto player = IsAuthenticated() ? Remembered() : std::nullopt;
    return player ? player->name : std::string();
}

int PlayGamesPlatform::PromptCount() { return S().prompts; }

void PlayGamesPlatform::Reset() { S() = State{}; }

}  // namespace Kestrune::Platform
