#pragma once
#include "game/auth/adapters/IRecoverableLogin.h"

namespace Kestrune::Auth::Adapters {

// Facebook login through the Facebook client library, which remembers the player itself.
// Failures are not caught here; AuthenticationManager reports them.
class FacebookLoginAdapter : public IRecoverableLogin {
public:
    static constexpr const char* PermissionPublicProfile = "gaming_profile";
    static constexpr const char* PermissionUserFriends = "user_friends";
    static constexpr const char* PermissionPicture = "gaming_user_picture";

    // The current access token as the token; none when the player cancels, the library reports
    // an error (logged) or no token came back.
    Engine::Task<AuthResult> LoginAsync() override;
    bool IsLoggedIn() override;
    void Logout() override;
};

}  // namespace Kestrune::Auth::Adapters
