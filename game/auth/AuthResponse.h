#pragma once
#include <string>

namespace Kestrune::Auth {

// What an adapter hands back after a provider sign-in.
struct AuthResponse {
    std::string Id;     // the player's id at the provider (Google Play Games only)
    std::string Name;   // the display name at the provider
    std::string Email;  // no adapter fills it
    // The credential for the backend: access token, identity token, server authorisation code,
    // or for the guest the ticket the backend issued.
    std::string Token;
};

}  // namespace Kestrune::Auth
