/*
 * Equates being signed in with a non-empty stored token: Logout deletes it, and LoginAsync answers
 * none without storing one.
 */
#include "game/auth/adapters/AppleLoginAdapter.h"

#include "engine/prefs/CredentialStore.h"

namespace Kestrune::Auth::Adapters {

Engine::Task<AuthResult> AppleLoginAdapter::LoginAsync() { co_return std::nullopt; }

bool AppleLoginAdapter::IsLoggedIn() {
    auto token = Token();
    return token && !token->empty();
}

void AppleLoginAdapter::Logout() { SetToken(std::nullopt); }

void AppleLoginAdapter::Update() {}

std::optional<std::string> AppleLoginAdapter::Token() { return Engine::CredentialStore::Current().Get(AppleIdTokenKey); }

// An empty token is deleted rather than stored, and the flush follows either way, so a logout is
// not left waiting for a later one.
void AppleLoginAdapter::SetToken(const std::optional<std::string>& token) {
    auto& store = Engine::CredentialStore::Current();
    if (token && !token->empty())
        store.Set(AppleIdTokenKey, *token);
    else
        store.Delete(AppleIdTokenKey);
    store.Flush();
}

}  // namespace Kestrune::Auth::Adapters
