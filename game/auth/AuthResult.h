#pragma once
#include <optional>
#include <utility>

#include "game/auth/AuthResponse.h"

namespace Kestrune::Auth {

// What an adapter's sign-in ends with: the provider's answer, or none. A none tells a prompt the
// player cancelled apart from a refusal or a failure, so the screen can say which it was. It
// reads like the optional it wraps.
class AuthResult {
public:
    AuthResult() = default;
    AuthResult(std::nullopt_t) {}  // NOLINT: implicit, as an optional's none
    AuthResult(AuthResponse response) : m_Response(std::move(response)) {}  // NOLINT: as an optional's value

    static AuthResult Cancelled() {
        AuthResult r;
        r.m_Cancelled = true;
        return r;
    }

    bool has_value() const { return m_Response.has_value(); }
    explicit operator bool() const { return has_value(); }
    const AuthResponse& operator*() const { return *m_Response; }
    const AuthResponse* operator->() const { return &*m_Response; }
    // The player closed the provider's prompt: no answer, and no failure either.
    bool WasCancelled() const { return m_Cancelled; }
    operator std::optional<AuthResponse>() const { return m_Response; }  // NOLINT: to the callers' optional

private:
    std::optional<AuthResponse> m_Response;
    bool m_Cancelled = false;
};

}  // namespace Kestrune::Auth
