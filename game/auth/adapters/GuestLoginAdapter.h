#pragma once
#include "game/auth/adapters/IAnonymousLogin.h"

namespace Kestrune::Auth::Adapters {

// The guest: a backend account keyed by the device identifier.
class GuestLoginAdapter : public IAnonymousLogin {
public:
    // The backend's ticket as the token; none (reported) when the backend gives no login.
    Engine::Task<AuthResult> LoginAsync() override;
    // The backend client is signed in, by any method.
    bool IsLoggedIn() override;
    // The backend client forgets its login.
    void Logout() override;
};

}  // namespace Kestrune::Auth::Adapters
