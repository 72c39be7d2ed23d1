#pragma once
#include <optional>
#include <string>

#include "game/auth/adapters/IRecoverableLogin.h"
#include "platform/PlayGamesPlatform.h"

namespace Kestrune::Auth::Adapters {

// Google Play Games sign-in with server-side access. The last server authorisation code is
// kept as a credential and stands for the sign-in across restarts.
class GooglePlayGamesAdapter : public IRecoverableLogin {
public:
    static constexpr const char* GoogleServerAuthCode = "GoogleServerAuthCode";

    // Already signed in: the stored code, without a new sign-in. Otherwise a silent and then a
    // manual authentication and a new code. None (failures reported) when any step gives none.
    Engine::Task<AuthResult> LoginAsync() override;
    // The platform is authenticated, or a code is stored.
    bool IsLoggedIn() override;
    // Forgets the stored code; the platform stays authenticated.
    void Logout() override;

private:
    static void Initialize();
    static Engine::Task<Platform::SignInStatus> AuthenticateWithPlayGames();
    static Engine::Task<std::optional<std::string>> GetServerAuthCode();
    static AuthResponse Response(std::string token);

    // The "GoogleServerAuthCode" credential entry; none or empty deletes it.
    static std::optional<std::string> ServerAuthCode();
    static void SetServerAuthCode(const std::optional<std::string>& code);
};

}  // namespace Kestrune::Auth::Adapters
