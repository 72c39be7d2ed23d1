/*
 * Signs the guest in with the backend's device login and hands back its session ticket as the
 * token. No state is kept here: the query and the logout pass to the backend client. An empty
 * answer and a standard exception are both logged and end as none, so a caller cannot tell them
 * apart.
 */
#include "game/auth/adapters/GuestLoginAdapter.h"

#include "game/backend/PlayFabApiService.h"
#include "game/services/Logger.h"

namespace Kestrune::Auth::Adapters {

using PlayFab::PlayFabApiService;

Engine::Task<AuthResult> GuestLoginAdapter::LoginAsync() {
    try {
        auto result = co_await PlayFabApiService::LoginWithDeviceIDAsync();
        if (!result) {
            Logger::LogException(Exception("The guest sign-in got no login from the backend", "Kestrune.Auth.Adapters",
                                           "GuestLoginAdapter::LoginAsync"));
            co_return std::nullopt;
        }
        AuthResponse response;
        response.Token = result->SessionTicket;
        co_return response;
    } catch (const std::exception& e) {
        Logger::LogException(Exception::From(e, "Kestrune.Auth.Adapters", "GuestLoginAdapter::LoginAsync"));
        co_return std::nullopt;
    }
}

bool GuestLoginAdapter::IsLoggedIn() { return PlayFabApiService::IsClientLoggedIn(); }

void GuestLoginAdapter::Logout() { PlayFabApiService::ForgetAllCredentials(); }

}  // namespace Kestrune::Auth::Adapters
