#pragma once
#include <optional>
#include <string>

#include "game/auth/adapters/IRecoverableLogin.h"
#include "game/auth/adapters/IUpdatableAuthAdapter.h"

namespace Kestrune::Auth::Adapters {

// Sign in with Apple. Not available on this platform: a sign-in yields none at once; a stored
// identity token (kept as a credential) still counts as signed in.
class AppleLoginAdapter : public IUpdatableAuthAdapter, public IRecoverableLogin {
public:
    static constexpr const char* AppleIdTokenKey = "AppleIdToken";

    Engine::Task<AuthResult> LoginAsync() override;
    bool IsLoggedIn() override;
    void Logout() override;
    void Update() override;

private:
    // The "AppleIdToken" credential entry; none or empty deletes it.
    static std::optional<std::string> Token();
    static void SetToken(const std::optional<std::string>& token);
};

}  // namespace Kestrune::Auth::Adapters
