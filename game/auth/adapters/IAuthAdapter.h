#pragma once
#include <optional>

#include "engine/async/Task.h"
#include "game/auth/AuthResult.h"

namespace Kestrune::Auth::Adapters {

// One sign-in provider. Only AuthenticationManager creates and calls adapters.
class IAuthAdapter {
public:
    virtual ~IAuthAdapter() = default;
    // The provider's sign-in; none when refused, cancelled (said so) or failed.
    virtual Engine::Task<AuthResult> LoginAsync() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual void Logout() = 0;
};

}  // namespace Kestrune::Auth::Adapters
