/*
 * Wraps the Facebook client library's callback login as an awaitable sign-in. The library holds
 * all the state, so sign-in, query and logout go straight to it and the adapter keeps nothing
 * between calls. The token handed back is read from the library after the prompt, not taken from
 * the prompt's result.
 */
#include "game/auth/adapters/FacebookLoginAdapter.h"

#include "game/auth/FacebookSDKHelper.h"
#include "game/auth/adapters/ProviderCallback.h"
#include "game/services/Logger.h"
#include "platform/FacebookClient.h"

namespace Kestrune::Auth::Adapters {

using Platform::FacebookClient;
using Platform::FacebookLoginResult;

namespace {
AuthResponse WithCurrentToken() {
    AuthResponse response;
    response.Token = FacebookClient::CurrentAccessToken();
    return response;
}
}  // namespace

Engine::Task<AuthResult> FacebookLoginAdapter::LoginAsync() {
    if (!FacebookSDKHelper::IsInitialized() && !co_await FacebookSDKHelper::InitAsync()) co_return std::nullopt;
    if (FacebookClient::IsLoggedIn()) co_return WithCurrentToken();

    auto result = co_await AwaitProviderCallback<FacebookLoginResult>("Facebook login", [](auto callback) {
        FacebookClient::LogInWithReadPermissions({PermissionPublicProfile, PermissionUserFriends, PermissionPicture},
                                                 callback);
    });
    // Checked before the error, so a cancel is not logged as a failure; a timeout leaves the
    // result empty and ends in the plain none below.
    if (result && result->Cancelled) co_return AuthResult::Cancelled();
    if (result && !result->Error.empty()) {
        Logger::LogError(result->Error);
        result.reset();
    }
    if (!result || !result->AccessToken) co_return std::nullopt;
    if (!FacebookClient::IsLoggedIn()) co_return std::nullopt;
    co_return WithCurrentToken();
}

bool FacebookLoginAdapter::IsLoggedIn() { return FacebookClient::IsLoggedIn(); }

void FacebookLoginAdapter::Logout() { FacebookClient::LogOut(); }

}  // namespace Kestrune::Auth::Adapters
